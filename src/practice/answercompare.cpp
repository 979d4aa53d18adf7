// The character-by-character comparison of a typed answer with the right one, and its rows.
#include "practice/answercompare.h"

#include <algorithm>

#include "driver/config.h"
#include "driver/messages.h"
#include "platform/screen.h"
#include "practice/reviewjudge.h"

namespace {

// Colours of the comparison rows, set directly (also on a monochrome setting).
constexpr int labelColour = 7;
constexpr int rightColour = 10;           // the right answer and what was typed right: light green
constexpr int wrongColour = 12;           // light red
constexpr int extraColour = 4;            // red on light grey: not in the right answer at all
constexpr int extraBackground = 7;
constexpr int missingColour = 8;          // a dark grey gap where a character is missing
constexpr std::uint8_t missingMark = '_';
// A label longer than this is cut, so that at least 40 columns are left for the answers.
constexpr std::size_t maxLabel = 39;

// The edit distances of every prefix of `right` (rows) to every prefix of `typed` (columns).
struct EditTable {
    std::size_t columns = 0;
    std::vector<int> cost;
    int At(std::size_t i, std::size_t j) const { return cost[i * columns + j]; }
};

EditTable FillEditTable(std::string_view typed, std::string_view right) {
    EditTable table;
    table.columns = typed.size() + 1;
    table.cost.assign((right.size() + 1) * table.columns, 0);
    for (std::size_t i = 0; i <= right.size(); ++i) {
        for (std::size_t j = 0; j <= typed.size(); ++j) {
            int& cost = table.cost[i * table.columns + j];
            if (i == 0 || j == 0) {
                cost = static_cast<int>(i + j);
                continue;
            }
            const int change = table.At(i - 1, j - 1) + (right[i - 1] == typed[j - 1] ? 0 : 1);
            cost = std::min({change, table.At(i - 1, j) + 1, table.At(i, j - 1) + 1});
        }
    }
    return table;
}

std::vector<ComparedCell> AlignAnswer(std::string_view typed, std::string_view right) {
    const EditTable table = FillEditTable(typed, right);
    std::vector<ComparedCell> cells;
    std::size_t i = right.size();
    std::size_t j = typed.size();
    // Back from the end, a character against a character where that is as cheap, so a
    // changed letter shows as wrong rather than as one missing and one extra.
    while (i > 0 || j > 0) {
        const auto r = i > 0 ? static_cast<std::uint8_t>(right[i - 1]) : std::uint8_t{0};
        const auto t = j > 0 ? static_cast<std::uint8_t>(typed[j - 1]) : std::uint8_t{0};
        if (i > 0 && j > 0 && table.At(i, j) == table.At(i - 1, j - 1) + (r == t ? 0 : 1)) {
            cells.push_back({r == t ? CellKind::same : CellKind::wrong, r, t});
            --i;
            --j;
        } else if (i > 0 && table.At(i, j) == table.At(i - 1, j) + 1) {
            cells.push_back({CellKind::missing, r, 0});
            --i;
        } else {
            cells.push_back({CellKind::extra, 0, t});
            --j;
        }
    }
    std::reverse(cells.begin(), cells.end());
    return cells;
}

int EditCost(std::string_view typed, std::string_view right) {
    return FillEditTable(typed, right).At(right.size(), typed.size());
}

std::string CutLabel(const std::string& label) {
    return label.substr(0, std::min(label.size(), maxLabel));
}

// The label, or blanks on the rows that go on, up to the answers' column.
void WriteLead(const std::string& label, std::size_t column) {
    TextColor(labelColour);
    TextBackground(0);
    WriteText(label);
    WriteText(std::string(column - label.size(), ' '));
}

// A row that reached column 80 has moved the cursor to the next row by itself.
void EndRow() {
    if (WhereX() != 1) WriteLine();
}

void WriteRightCell(const ComparedCell& cell) {
    TextColor(rightColour);
    TextBackground(0);
    WriteGlyph(cell.kind == CellKind::extra ? ' ' : cell.right);
}

void WriteTypedCell(const ComparedCell& cell) {
    TextBackground(0);
    switch (cell.kind) {
    case CellKind::same:
        TextColor(rightColour);
        WriteGlyph(cell.typed);
        break;
    case CellKind::wrong:
        TextColor(wrongColour);
        WriteGlyph(cell.typed);
        break;
    case CellKind::missing:
        TextColor(missingColour);
        WriteGlyph(missingMark);
        break;
    case CellKind::extra:
        TextColor(extraColour);
        TextBackground(extraBackground);
        WriteGlyph(cell.typed);
        break;
    }
}

std::uint8_t MarkOf(CellKind kind) {
    switch (kind) {
    case CellKind::wrong: return '^';
    case CellKind::missing: return '-';
    case CellKind::extra: return '+';
    case CellKind::same: break;
    }
    return ' ';
}

}  // namespace

AnswerComparison CompareAnswer(std::string_view typed, std::string_view expected) {
    typed = TrimBlanks(typed);
    const std::vector<std::string> answers = RightAnswers(expected);
    // The first of the closest: the whole side before its parts.
    std::size_t closest = 0;
    int closestCost = EditCost(typed, answers[0]);
    for (std::size_t k = 1; k < answers.size(); ++k) {
        const int cost = EditCost(typed, answers[k]);
        if (cost < closestCost) {
            closest = k;
            closestCost = cost;
        }
    }
    return {answers[closest], AlignAnswer(typed, answers[closest])};
}

void WriteAnswerComparison(const AnswerComparison& comparison) {
    const std::string rightLabel = CutLabel(Message(msgReviewRightLabel));
    const std::string typedLabel = CutLabel(Message(msgReviewTypedLabel));
    const std::size_t column = std::max(rightLabel.size(), typedLabel.size()) + 1;
    const std::size_t width = static_cast<std::size_t>(screenWidth) - column;
    const std::vector<ComparedCell>& cells = comparison.cells;
    // At least one round, so that an empty comparison still shows its labels.
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(cells.size(), start + width);
        const bool first = start == 0;
        WriteLead(first ? rightLabel : "", column);
        for (std::size_t k = start; k < end; ++k) WriteRightCell(cells[k]);
        EndRow();
        WriteLead(first ? typedLabel : "", column);
        for (std::size_t k = start; k < end; ++k) WriteTypedCell(cells[k]);
        EndRow();
        if (!colourMode) {
            WriteLead("", column);
            for (std::size_t k = start; k < end; ++k) WriteGlyph(MarkOf(cells[k].kind));
            EndRow();
        }
        start = end;
    } while (start < cells.size());
    TextColor(7);
    TextBackground(0);
}

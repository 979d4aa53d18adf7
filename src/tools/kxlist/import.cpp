// kxlist import: UTF-8 text as other programs write it (tab-separated text, CSV, the notes
// export of flashcard programs) made into a list file.
#include <map>
#include <ostream>

#include "lists/languages.h"
#include "platform/counted.h"
#include "platform/dosfiles.h"
#include "platform/keys.h"
#include "tools/kxlist/characters.h"
#include "tools/kxlist/command.h"
#include "tools/kxlist/files.h"

namespace {

// The most kxlist reads of a text: one of the most pairs, with markup and other columns, may be
// many times the size of their list file.
constexpr std::size_t maxTextFileBytes = 256u << 20;

// The last component of a path: the name the trainer lists the file by.
std::string FileNamePart(const std::string& path) {
    // "lists/A.B1" gives "A.B1", and a path without a slash is returned whole. A path ending in a
    // slash gives an empty string, which RunImport refuses as a directory.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "1 field", "3 fields".
std::string Counted(std::size_t count, const std::string& what) {
    // Only 1 takes the singular, so 0 gives "0 fields". The plural just adds an s, so what must be
    // a noun that forms it that way.
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The lines of each cause once: the first line's report, then how many lines and the first of
// them. A file of thousands of rows of one fault gives one line, not thousands.
void ReportLines(std::ostream& err, const std::string& in, const std::vector<TextProblem>& problems, bool leftOut) {
    constexpr std::size_t linesNamed = 5;
    // first points into the caller's problems vector, so that vector must stay unchanged while the
    // causes are in use.
    struct Cause {
        const TextProblem* first;
        std::vector<std::size_t> lines;
    };
    // The vector keeps the causes in the order they first appear, and the map only finds a cause's
    // place in it. Printing from the map instead would sort the report by the text of the cause.
    std::vector<Cause> causes;
    std::map<std::string, std::size_t> causeIndex;
    for (const TextProblem& problem : problems) {
        // A problem without a separate cause is grouped by its full message, so only identical
        // messages fall together.
        const std::string& key = problem.cause.empty() ? problem.message : problem.cause;
        auto [at, fresh] = causeIndex.try_emplace(key, causes.size());
        if (fresh) causes.push_back({&problem, {}});
        causes[at->second].lines.push_back(problem.line);
    }
    for (const Cause& cause : causes) {
        err << in << ":" << cause.first->line << ": " << cause.first->message;
        const std::size_t count = cause.lines.size();
        // A single line already stands in the prefix, so no list of lines follows. When it was
        // left out, the wording depends on rows: above 1 it says that all were left out.
        if (count == 1) {
            err << (!leftOut ? "" : cause.first->rows > 1 ? " (all left out)" : " (line left out)") << "\n";
            continue;
        }
        err << " (" << count << " lines" << (leftOut ? " left out" : "") << ":";
        for (std::size_t i = 0; i < count && i < linesNamed; ++i) err << (i == 0 ? " " : ", ") << cause.lines[i];
        // With 8 lines of one cause, the loop names the first 5 and this adds "and 3 more"; with
        // exactly 5 nothing is added.
        if (count > linesNamed) err << " and " << count - linesNamed << " more";
        err << ")\n";
    }
}

int RunImport(const GivenOptions& options, const Operands& operands, std::ostream& out, std::ostream& err) {
    // Both operands exist because importCommand sets fewestOperands and mostOperands to 2. Every
    // early return below comes before WriteOutput, so a refused import leaves LIST as it was.
    const std::string& textPath = operands[0];
    const std::string& listPath = operands[1];
    // The list's name is checked before anything is read: standard input can be read only once.
    std::string listName;
    const std::string namePart = FileNamePart(listPath);
    // "lists/", "." and ".." name no file to write. "-" is exempt from this and the next two
    // checks because it stands for standard output.
    if (listPath != "-" && (namePart.empty() || namePart == "." || namePart == "..")) {
        err << "kxlist: " << listPath << ": names a directory; give the list file's name too\n";
        return 1;
    }
    // Only the last component has to be convertible, since the directories are not part of the
    // name the trainer lists.
    if (listPath != "-" && !TrainerBytesFromUtf8(namePart, listName)) {
        err << "kxlist: " << listPath << ": the file name has characters the trainer cannot list"
            << " (the directories may have any)\n";
        return 1;
    }
    // This is the one place where --force is looked at; the write at the end relies on it.
    if (listPath != "-" && !options.force && HostFileExists(listPath)) {
        err << "kxlist: " << listPath << " exists; --force replaces it\n";
        return 1;
    }
    std::string text, problem;
    if (!ReadHostFile(textPath, text, problem, maxTextFileBytes)) {
        err << "kxlist: " << textPath << ": " << problem << "\n";
        return 1;
    }
    // The conditional makes a new string in either case, and binding it to a const reference keeps
    // that string alive until the function returns. The messages below use it as the name of the
    // input.
    const std::string& in = textPath == "-" ? std::string("standard input") : textPath;
    // A list file's language byte (0 to 5) after the signature is no character of a text.
    if (text.size() > listSignature.size() && text.substr(0, listSignature.size()) == listSignature &&
        static_cast<std::uint8_t>(text[listSignature.size()]) < listLanguages.size()) {
        err << "kxlist: " << in << ": a list file already, not text; nothing written\n";
        return 1;
    }

    ParsedText parsed = ParseTextList(text, options.read);
    // What was guessed is said first, also of a text that cannot be used.
    if (parsed.delimiterDetected)
        err << "kxlist: " << in << ": read as " << DelimiterName(parsed.delimiter)
            << (parsed.delimiter == '\t' ? "-separated text" : "-separated CSV")
            << " (found in its first records; --delimiter chooses another)\n";
    if (parsed.ownExport)
        err << "kxlist: " << in << ": kxlist's own export (its \"# language:\" line): every field taken as written\n";
    // A syntax error stops the import even with --skip-bad, which applies only to the lines in
    // parsed.problems.
    if (parsed.syntaxError) {
        err << in << ":" << parsed.syntaxError->line << ": " << parsed.syntaxError->message << "\n"
            << "kxlist: nothing written\n";
        return 1;
    }
    // Said only when the headings were guessed. With --header the user asked for the row to be
    // dropped and needs no notice.
    if (parsed.headerLine != 0 && options.read.header == HeaderRow::detect)
        err << "kxlist: " << in << ":" << parsed.headerLine
            << ": column headings, left out (--no-header keeps them as a pair)\n";
    // The flag adds the "left out" wording only under --skip-bad. Without it the import stops just
    // below, so no line was left out.
    ReportLines(err, in, parsed.problems, options.skipBad);
    if (!parsed.problems.empty() && !options.skipBad) {
        err << "kxlist: nothing written; --skip-bad leaves the bad lines out\n";
        return 1;
    }
    // These lines do not depend on --skip-bad and do not stop the import, so they are reported
    // without the added "left out" wording.
    ReportLines(err, in, parsed.leftOut, false);
    // Reached with problems only under --skip-bad. A text that has no pairs, but also no problems
    // and nothing left out, passes this check and goes on to become a list without pairs.
    if ((!parsed.problems.empty() || !parsed.leftOut.empty()) && parsed.pairs.empty()) {
        err << "kxlist: no line could be used; nothing written\n";
        return 1;
    }

    // --language wins over the language found in the text. The optional keeps language 0, a valid
    // value, apart from no language at all, so the test below must not compare the number.
    std::optional<std::uint8_t> language = options.language ? options.language : parsed.language;
    if (!language)
        return UsageError(err, in + " names no language: give --language none|de|en|fr|ru|pt", &importCommand);
    std::string description;
    // A description from the command line is still UTF-8 and is converted here, while
    // parsed.description is used as it comes. An empty --description still counts as given and
    // overrides the one in the text.
    if (options.description) {
        ConversionNotes notes;
        Conversion converted = TrainerFromUtf8(*options.description, options.read.characters, notes);
        if (!converted.problem.empty()) {
            err << "kxlist: --description, " << converted.problem << "\n";
            return 1;
        }
        // Measured after conversion, in the trainer's bytes, because the UTF-8 text can be longer:
        // é takes two bytes there. Too long a description given as an option is an error, whereas
        // one from the text is cut with a notice.
        if (converted.bytes.size() > maxDescription) {
            err << "kxlist: --description has " << converted.bytes.size() << " characters, at most "
                << maxDescription << " fit\n";
            return 1;
        }
        description = converted.bytes;
    } else if (parsed.description) {
        description = *parsed.description;
        if (description.size() > maxDescription) {
            err << "kxlist: " << in << ": the description has " << description.size() << " characters; its first "
                << maxDescription << " are kept\n";
            description = CutText(description, maxDescription);
        }
    }

    ListFileContents list;
    list.language = *language;
    list.description = description;
    list.pairs.reserve(parsed.pairs.size());
    // The strings are moved, so parsed.pairs must not be read after this loop; the messages below
    // use only the counts and notes kept beside it.
    for (TextPair& pair : parsed.pairs) list.pairs.emplace_back(std::move(pair.foreign), std::move(pair.translation));
    // The summary comes before the write, so that it is there whatever the write does.
    if (parsed.markupFields > 0)
        err << "kxlist: " << in << ": HTML taken out of " << Counted(parsed.markupFields, "field")
            << " (--no-html keeps it)\n";
    if (parsed.soundsRemoved > 0)
        err << "kxlist: " << in << ": " << Counted(parsed.soundsRemoved, "sound reference")
            << " ([sound:...]) taken out (--keep-anki-markup keeps them)\n";
    if (parsed.trimmedFields > 0)
        err << "kxlist: " << in << ": blanks taken off the ends of " << Counted(parsed.trimmedFields, "field")
            << " (--keep-blanks keeps them)\n";
    // Each line of DescribeNotes brings its own line end and the result is empty when nothing
    // changed, so none is added here.
    err << DescribeNotes(parsed.notes);
    // Force is true because an existing LIST was already refused near the top unless --force was
    // given.
    if (!WriteOutput(listPath, ListToBytes(list), true, out, err)) return 1;
    // The count goes to err like all the other messages, because with "-" the list's own bytes are
    // on out and any text there would damage them.
    err << "kxlist: " << Counted(list.pairs.size(), "pair") << " written to "
        << (listPath == "-" ? std::string("standard output") : listPath) << "\n";
    return 0;
}

// An option has to be in this table for import to take it; the help text below is kept by hand and
// must be changed along with it.
constexpr CommandOption importOptions[] = {
    helpOption,      delimiterOption,  csvOption,        tsvOption,            forceOption,
    languageOption,  descriptionOption, headerOption,    noHeaderOption,       detectHeaderOption,
    fieldsOption,    htmlOption,       noHtmlOption,     keepBlanksOption,     keepQuotesOption,
    keepAnkiMarkupOption, allowEmptyOption, replaceOption, skipBadOption,
};

}  // namespace

// LIST has no default, unlike the TEXT of export: writing to standard output has to be asked for
// with "-".
const Command importCommand = {
    .name = "import",
    .usage =
        "kxlist import [--language L] [--description TEXT] [--delimiter D | --csv | --tsv]\n"
        "                     [--header | --no-header] [--fields N,M] [--html | --no-html]\n"
        "                     [--keep-blanks] [--keep-quotes] [--keep-anki-markup] [--allow-empty]\n"
        "                     [--replace] [--skip-bad] [--force] TEXT LIST\n",
    .help =
        "Reads UTF-8 text (TEXT \"-\": standard input) and writes the list file LIST (\"-\":\n"
        "standard output). Tab-separated text, CSV, and the notes export of flashcard programs\n"
        "(\"#separator:\", \"#html:\", \"#tags column:\" ... lines) are read. Unless turned off,\n"
        "the delimiter, a row of column headings and HTML in a field are found, blanks around\n"
        "fields taken off, quotes around tab-separated fields and [sound:...] references taken\n"
        "out, and cloze notes and pairs with an empty side left out; each is said on standard\n"
        "error. Text that kxlist export wrote is taken exactly as written.\n"
        "  -l, --language L       none, de, en, fr, ru or pt (default: the \"# language:\" line)\n"
        "  -d, --description TEXT the list's description (default: the \"# description:\" line)\n"
        "  -t, --delimiter D      tab, comma, semicolon, pipe or colon (or the character itself);\n"
        "                         without it, the \"#separator:\" line or the first records decide\n"
        "      --csv, --tsv       the same as --delimiter comma and --delimiter tab\n"
        "      --header           the first row holds column headings: leave it out\n"
        "      --no-header        the first row is a pair, even when it looks like headings\n"
        "      --detect-header    leave the first row out when it looks like headings (the\n"
        "                         default: Front/Back, Word/Translation, German/English ...)\n"
        "      --fields N,M       the columns of the foreign word and the translation (1-based)\n"
        "      --html, --no-html  every field is HTML, or none is (default: the \"#html:\" line,\n"
        "                         else each field with tags or &...; references is)\n"
        "      --keep-blanks      keep blanks and other spaces at the ends of fields\n"
        "      --keep-quotes      keep the quotes of a tab-separated field wholly in quotes\n"
        "      --keep-anki-markup keep [sound:...] references, and cloze notes as pairs\n"
        "      --allow-empty      take pairs with an empty side\n"
        "      --replace          write letters the trainer cannot store as the nearest it can\n"
        "                         (oe for \xC5\x93, E for \xC3\x8A, o for \xC3\xB5 ...) and list them\n"
        "      --skip-bad         leave bad lines out and report them, instead of writing nothing\n"
        "  -f, --force            replace LIST if it exists\n",
    .options = importOptions,
    .fewestOperands = 2,
    .mostOperands = 2,
    .operandsProblem = "import takes a text file and a list file",
    .run = RunImport,
};

// The letter-guessing game: one side of a pair as dots, guessed character by character.
#include "practice/hangman.h"

#include <algorithm>

#include "driver/messages.h"
#include "keyboard/chartables.h"
#include "keyboard/editline.h"
#include "keyboard/listlanguage.h"
#include "lists/store.h"
#include "platform/counted.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "practice/questions.h"
#include "practice/shared.h"
#include "screen/choose.h"
#include "screen/text.h"

namespace {

constexpr std::uint8_t triesPerWord = 11;

// The gallows, one row per cell: the piece for a number of tries left is every cell of that number.
struct GallowsCell {
    std::uint8_t tries;   // tries left after the miss that draws it
    std::uint8_t x, y;    // window column and row
    std::uint8_t ch;      // character of the PC set
};
constexpr GallowsCell gallowsCells[] = {
    {10, 1, 5, 186}, {10, 1, 6, 186}, {10, 1, 7, 186}, {10, 1, 8, 186}, {10, 1, 9, 186},
    {9, 1, 5, 201},  {9, 2, 5, 205},  {9, 3, 5, 205},  {9, 4, 5, 205},  {9, 5, 5, 205}, {9, 6, 5, 205},
    {8, 1, 6, 204},  {8, 2, 6, 188},  {8, 2, 5, 203},
    {7, 1, 9, 200},  {7, 2, 9, 205},  {7, 3, 9, 205},  {7, 4, 9, 205},  {7, 5, 9, 205}, {7, 6, 9, 205},
    {6, 6, 5, 184},
    {5, 6, 6, 1},
    {4, 6, 7, 179},
    {3, 6, 7, 195},  {3, 7, 7, 196},
    {2, 5, 7, 196},  {2, 6, 7, 197},
    {1, 5, 8, '/'},
    {0, 7, 8, '\\'},
};

enum class KeyResult { guess, ignored, endGame };

// One key as a guess, upper-cased. In direction 1 a key of the PC keyboard goes through the list
// language's layout; keys that give no character are ignored rather than costing a try.
KeyResult ReadGuess(bool foreignGuessed, std::uint8_t& guess) {
    const KeyEvent key = ReadKeyEvent();
    if (key.finished) {
        // Typed as a character of the user's own keyboard: already the letter meant.
        guess = UpperChar(key.code);
        return KeyResult::guess;
    }
    int code = key.code;
    if (key.extended) {
        if (!foreignGuessed) return KeyResult::ignored;
        if (key.scan == scanEnd) return KeyResult::endGame;
        code = extendedKeyMap[key.scan];
    } else if (code <= 26) {
        if (!foreignGuessed) return KeyResult::ignored;
        code = controlKeyMap[code];
    } else if (code == keyEscape) {
        return KeyResult::ignored;
    } else if (foreignGuessed && russianInput) {
        code = TransliterateRussian(static_cast<std::uint8_t>(code));
    }
    if (code == 0) return KeyResult::ignored;
    guess = UpperChar(static_cast<std::uint8_t>(code));
    return KeyResult::guess;
}

// A wrong answer: the other side over the typed text on row 3, and blanks over what is left of
// the typed text. A side too long to follow the prompt takes the row from its first column; the
// rows below (the word, the gallows) stay as they are.
void RevealOtherSide(const std::string& typed, const std::string& otherSide) {
    const std::size_t answerColumn = Message(msgAnswerPrompt).size() + 2;
    if (answerColumn + otherSide.size() - 1 > screenWidth) {
        GotoXY(1, 3);
        WriteText(CutText(otherSide, screenWidth));
        if (WhereY() == 3) ClrEol();
        return;
    }
    GotoXY(static_cast<int>(answerColumn), 3);
    WriteText(otherSide);
    // The typed text reaches no further than column 79, where its field ends.
    const std::size_t typedEnd = std::min(answerColumn + typed.size(), std::size_t{screenWidth});
    const std::size_t otherEnd = answerColumn + otherSide.size();
    if (typedEnd > otherEnd) WriteText(std::string(typedEnd - otherEnd, ' '));
}

void WriteTriesLeft(std::uint8_t triesLeft) {
    GotoXY(20, 1);
    WriteText(Message(msgTriesLeftLabel) + " " + IntToText(triesLeft) + " ");
}

// Word number `number`; false when the user left the game (End key or a confirmed stop).
// showHint: the other side is shown while guessing instead of typed after.
bool PlayWord(std::uint16_t number, std::uint8_t chosenDirection, bool showHint) {
    const PickedQuestion question = PickAnyQuestion(entryCount, chosenDirection);
    SeekEntryBlock(question.entry);
    const bool foreignGuessed = question.direction == TranslationToForeign;
    const std::string word = foreignGuessed ? ForeignWord(question.entry) : Translation(question.entry);
    const std::string otherSide = foreignGuessed ? Translation(question.entry) : ForeignWord(question.entry);

    TextColor(7);
    ClrScr();
    WriteText(ExpandTemplate(Message(msgWordNumberRow), IntToText(number), "", ""));
    std::uint8_t triesLeft = triesPerWord;   // misses still allowed
    std::string guessedLetters;               // distinct guesses, upper-cased, in order
    auto lettersLeft = static_cast<std::uint8_t>(word.size());   // positions not yet revealed
    GotoXY(1, 4);
    WriteText(std::string(word.size(), '.'));
    if (showHint) {
        GotoXY(1, 3);
        WriteText(otherSide);
    }
    GotoXY(1, 2);
    WriteText(Message(foreignGuessed ? msgGuessForeignWord : msgGuessTranslation));
    GotoXY(20, 1);
    WriteText(Message(msgTriesLeftLabel) + " 11");

    do {
        GotoXY(1, 10);
        WriteText(Message(msgLettersTriedLabel) + " " + guessedLetters);
        std::uint8_t guess = 0;
        const KeyResult result = ReadGuess(foreignGuessed, guess);
        if (result == KeyResult::endGame) return false;
        if (result == KeyResult::ignored) continue;
        if (guessedLetters.find(static_cast<char>(guess)) != std::string::npos) continue;
        bool matched = false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (UpperChar(static_cast<std::uint8_t>(word[i])) != guess) continue;
            GotoXY(static_cast<int>(i) + 1, 4);
            WriteChar(guess);
            --lettersLeft;
            matched = true;
        }
        if (!matched) {
            --triesLeft;
            DrawGallowsPiece(triesLeft);
        }
        guessedLetters = CutText(guessedLetters + static_cast<char>(guess), maxText);
        WriteTriesLeft(triesLeft);
    } while (triesLeft > 0 && lettersLeft > 0);

    if (lettersLeft > 0) {
        GotoXY(1, 4);
        WriteText(UpperText(word));
        if (showHint) ReadWholeKey();
    }
    if (showHint) return true;

    GotoXY(1, 3);
    TextColor(3);
    WriteText(Message(msgAnswerPrompt) + " ");
    const std::string typed = EditLine(!foreignGuessed, abortFlag, maxPairText);
    if (abortFlag) return false;
    if (typed != otherSide) {
        RevealOtherSide(typed, otherSide);
        ReadWholeKey();
    }
    return true;
}

}  // namespace

void DrawGallowsPiece(std::uint8_t tries) {
    for (const GallowsCell& cell : gallowsCells) {
        if (cell.tries != tries) continue;
        GotoXY(cell.x, cell.y);
        WriteChar(cell.ch);
    }
}

void HangmanGame() {
    // The totals are loaded (the file made when missing) but the game never counts in them.
    PracticeSession session;
    if (!StartPractice(session)) return;
    const bool showHint = AskYes(msgHintQuestion);
    const std::uint16_t words = ReadQuestionCount();
    abortFlag = false;
    for (std::uint32_t n = 1; n <= words; ++n) {
        if (!PlayWord(static_cast<std::uint16_t>(n), session.chosenDirection, showHint)) break;
    }
    ReleaseList();
}

// The message table and the answer-key sets of the language driver, and the driver loader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int messageCount = 121;
inline constexpr int keySetCount = 4;

// The messages by their role; each value is the number of the driver's message record.
// ORDER: the message records of a language driver, message 0 first (src2kxl compiles them in
// the order of the data lines of data/drivers/*.src.txt).
enum MessageNumber : int {
    msgImportProgress = 0,                // import progress; #1 the number of the pair just read
    msgPrinterRetryQuestion = 1,          // after a printer failure: try again or abandon (key set 2)
    msgAutomaticDescriptionQuestion = 2,  // make the description from the name parts (key set 3)
    msgKeyboardHelpFooter = 3,            // footer of the keyboard help
    msgPassAskedLabel = 4,                // status label: questions asked in the pass
    msgTriesLeftLabel = 5,                // letter-guessing game: label before the tries left
    msgPassRightLabel = 6,                // status label: right answers in the pass
    msgPassQuestions = 7,                 // status row 1: questions of the pass (#1 in the drill)
    msgMenuDrill = 8,                     // main menu item B: the drill
    msgAdapterNeither = 9,                // display adapter item 3: neither adapter
    msgNoLanguageName = 10,               // name of list-language code 0
    msgOverwriteListQuestion = 11,        // the file exists: overwrite it (key set 1)
    msgFileNotFound = 12,                 // the list file was not found
    msgExtensionLabel = 13,               // label of the extension part in a description
    msgExtensionTooLong = 14,             // error: extension part longer than 2 characters
    msgForeignSideName = 15,              // direction menu: name of the foreign side
    msgMenuReconfigure = 16,              // main menu item 5: the setup again
    msgLaterLayoutsLine = 17,             // import layout line of layouts 3 to 6; #1 a version label
    msgLifelongPercent = 18,              // report: #1 the lifelong percentage of right answers
    msgDrillTime = 19,                    // drill report: #1 time taken, #2 seconds per pair
    msgWriteProtected = 20,               // error: the disk is write-protected
    msgChoicePrompt = 21,                 // choice prompt before every highlight-bar menu
    msgReadMeClosing = 22,                // closing line under READ.ME (only Enter goes on)
    msgPairsInstruction2 = 23,            // second instruction line above the typing of pairs
    msgGermanName = 24,                   // name of list-language code 1
    msgMenuImport = 25,                   // main menu item 6: import of an old list
    msgEnglishName = 26,                  // name of list-language code 2
    msgPrinterFailure = 27,               // printer failure message
    msgVerdictWrong = 28,                 // verdict: wrong
    msgFrenchName = 29,                   // name of list-language code 3
    msgMenuGuessingGame = 30,             // main menu item D: the letter-guessing game
    msgPrinterDeviceLine2 = 31,           // printer device screen: second explanation line
    msgSecondPartLabel = 32,              // label of the second name part in a description
    msgForeignWordPrompt = 33,            // prompt for the foreign word
    msgMergedListHeading = 34,            // heading before the merged list is named
    msgPairsInstruction1 = 35,            // first instruction line above the typing of pairs
    msgTranslationPrompt = 36,            // prompt for the translation
    msgPressAKey = 37,                    // request for a key after an error line
    msgEstimateLabel = 38,                // status label: estimated questions of the whole pass
    msgStatusCredit = 39,                 // status line credit; #1 author, #2 publisher
    msgLookUpNotFound = 40,               // look-up found nothing
    msgVerdictRight = 41,                 // verdict: right
    msgQuestionsPerPairLabel = 42,        // drill report label before " 1:" and the questions per pair
    msgUpdateDone = 43,                   // final line after an update from disk
    msgGuessTranslation = 44,             // letter-guessing game row 2: the translation is guessed
    msgGuessForeignWord = 45,             // letter-guessing game row 2: the foreign word is guessed
    msgAnsweredPair = 46,                 // the pair after every answer; #1 foreign word, #2 translation
    msgFileNamePrompt = 47,               // prompt for a file name
    msgQuestionCountPrompt = 48,          // prompt for the number of questions or words
    msgLifelongCounts = 49,               // report: #1 lifelong right answers, #2 lifelong questions
    msgUpdateNoFileList = 50,             // update from disk: the drive's file list cannot be opened
    msgPassReport = 51,                   // report: #1 right answers, #2 questions, #3 percentage right
    msgMarkLabel = 52,                    // report label before the mark
    msgDrillCounts = 53,                  // drill report: #1 questions asked, #2 pairs in the pass
    msgFirstPartLabel = 54,               // label of the first name part in a description
    msgNamePartsTooLong = 55,             // error: first and second name part longer than 6 together
    msgLettersTriedLabel = 56,            // letter-guessing game: label before the letters tried
    msgSearchAgainQuestion = 57,          // search again (key set 1)
    msgMenuTitle = 58,                    // title of the main menu and of the other menus
    msgNoFileName = 59,                   // error: no file name given
    msgTranslationSideName = 60,          // direction menu: name of the translation side
    msgMergeIncomplete = 61,              // not every entry could be merged
    msgMemoryFull = 62,                   // memory is full
    msgMenuUpdate = 63,                   // main menu item A: update from disk
    msgMenuNewList = 64,                  // main menu item 1: a new list
    msgLookUpAgainQuestion = 65,          // look up another word (key set 1)
    msgUnused66 = 66,                     // shown by no function
    msgMergeAgainQuestion = 67,           // merge another list (key set 1)
    msgSaveWrongQuestion = 68,            // save the wrongly answered pairs (key set 1)
    msgFirstLayoutsLine = 69,             // import layout line of layouts 1 and 2; #1 a version label
    msgOverwriteWrongQuestion = 70,       // the file for the wrong pairs exists: overwrite it (key set 1)
    msgPortugueseName = 71,               // name of list-language code 5
    msgRussianName = 72,                  // name of list-language code 4
    msgMarkedStatus = 73,                 // marked test status: #1 right answers, #2 questions so far
    msgNameSchemeQuestion = 74,           // use the name scheme (key set 1)
    msgMenuLeave = 75,                    // main menu item F: leave the program
    msgCancelLine = 76,                   // cancel line of the list-language and import menus
    msgMenuSinglePass = 77,               // main menu item C: the single pass
    msgPrintedCount = 78,                 // after printing: #1 the number of pairs printed
    msgRunningMarkLabel = 79,             // status label before the running mark
    msgDescriptionPrompt = 80,            // prompt for a list description
    msgDrivePrompt = 81,                  // update from disk: prompt for the drive letter
    msgChangeEntryQuestion = 82,          // change this entry (key set 1)
    msgHintQuestion = 83,                 // letter-guessing game: show the other side as a hint (key set 1)
    msgPrinterDeviceLine1 = 84,           // printer device screen: first explanation line
    msgNewTranslationPrompt = 85,         // correction pop-up: prompt for the new translation
    msgAnswerPrompt = 86,                 // answer prompt in practice
    msgNewForeignWordPrompt = 87,         // correction pop-up: prompt for the new foreign word
    msgUpdateQuestion = 88,               // update from disk: confirmation (key set 1)
    msgExtensionPrompt = 89,              // prompt for the extension part
    msgSecondPartPrompt = 90,             // prompt for the second name part
    msgSearchTextPrompt = 91,             // prompt for a search text
    msgLookUpPrompt = 92,                 // prompt for the word to look up
    msgAdapterTitle = 93,                 // display adapter screen title
    msgFirstPartPrompt = 94,              // prompt for the first name part
    msgPrinterDriverTitle = 95,           // printer driver screen title
    msgPrinterDeviceTitle = 96,           // printer device screen title
    msgImportNamePrompt = 97,             // import: prompt for the name of the converted list
    msgStopQuestion = 98,                 // stop question of the End key (key set 1)
    msgKeyboardHelpQuestion = 99,         // setup: keyboard help (key set 1)
    msgDeadKeysQuestion = 100,            // setup: dead keys (key set 1)
    msgBrowseQuestion = 101,              // setup: choose list files by description (key set 1)
    msgColourQuestion = 102,              // setup: colour screen (key set 1)
    msgWordNumberRow = 103,               // letter-guessing game row 1; #1 the number of the word
    msgMenuAppend = 104,                  // main menu item 8: append to a list
    msgMergeHeading = 105,                // merge heading; #1 the number of the list being chosen
    msgMenuPrint = 106,                   // main menu item 9: print a list
    msgMenuMarkedTest = 107,              // main menu item 4: the marked test
    msgMenuEditList = 108,                // main menu item 2: edit a list
    msgMenuLookUp = 109,                  // main menu item E: look up a word
    msgMenuSearchEdit = 110,              // main menu item 3: search and edit
    msgSideQuestion = 111,                // which side to search (key set 0)
    msgLifelongRatioLabel = 112,          // report label before " 1:" and the lifelong ratio
    msgPractiseAgainQuestion = 113,       // practise again (key set 1)
    msgWrongReport = 114,                 // single pass report: #1 wrong answers, #2 percentage wrong
    msgMenuMerge = 115,                   // main menu item 7: merge lists
    msgUnused116 = 116,                   // shown by no function
    msgUnused117 = 117,                   // shown by no function
    msgUnused118 = 118,                   // shown by no function
    msgUnused119 = 119,                   // shown by no function
    msgUnused120 = 120,                   // shown by no function

    // The extension block, numbered on from the messages. A driver without the block shows
    // every screen as before; one that lacks a number gets the built-in English wording.
    // ORDER: the data lines after the key sets in data/drivers/*.src.txt, and
    // builtInExtensionTexts in driver/messages.cpp.
    msgDiskFull = 121,                    // a save failed: no space left (also: the replacement's second copy)
    msgNoWritePermission = 122,           // a save failed: the user may not write that folder or file
    msgReadOnlyDisk = 123,                // a save failed: a read-only file system
    msgListReadOnly = 124,                // the list file to save over is read-only
    msgListDamaged = 125,                 // a list file is damaged: the pairs before the damage were loaded
    msgListPartlyLoaded = 126,            // a partly loaded list is not saved over its file
    msgListLimit = 127,                   // a list holds at most 16383 pairs
    msgPairsRescued = 128,                // the pairs of a failed save were written; #1 where
    msgRescueFailed = 129,                // not even the rescue place could take the pairs
    msgTotalsNotKept = 130,               // TOTGOED.DAT cannot be kept in this folder
    msgTotalsDamaged = 131,               // TOTGOED.DAT was damaged and kept as TOTGOED.BAK
    msgMenuReview = 132,                  // main menu item G: the review of the pairs that are due
    msgReviewDueNow = 133,                // review screen label: pairs due now
    msgReviewNewLeft = 134,               // review screen label: new pairs left today
    msgReviewNextDays = 135,              // review screen label above the next 7 days' due counts
    msgReviewRetention = 136,             // #1 recall at due over the last 30 days, #2 the desired (each with its %)
    msgReviewLeechCount = 137,            // #1 the pairs with 8 or more lapses
    msgReviewStartItem = 138,             // review menu: start the review
    msgReviewRetentionItem = 139,         // review menu: change the desired retention; #1 now, in %
    msgReviewNewPerDayItem = 140,         // review menu: change the new pairs per day; #1 now
    msgReviewLeechItem = 141,             // review menu: save the pairs with 8 or more lapses as a list
    msgReviewRetentionPrompt = 142,       // prompt: desired retention in percent, 70 to 97
    msgReviewNewPerDayPrompt = 143,       // prompt: new pairs per day, 0 to 999
    msgReviewNothingDue = 144,            // nothing due and no new pairs left today
    msgVerdictNearlyRight = 145,          // verdict: nearly right (one of the four reasons follows)
    msgNearMissCase = 146,                // reason: only letter case differs
    msgNearMissAccents = 147,             // reason: only accents differ
    msgNearMissArticle = 148,             // reason: only the leading article differs
    msgNearMissOneLetter = 149,           // reason: one character typed wrong, missing, extra or swapped
    msgReviewRightLabel = 150,            // label before the right answer under a verdict
    msgReviewTypedLabel = 151,            // label before the typed answer with its marked characters
    msgReviewDone = 152,                  // #1 answers, #2 right, #3 nearly right
    msgReviewFileDamaged = 153,           // the review file was damaged; #1 the name it is kept under
    msgReviewFileUnwritable = 154,        // answers cannot be recorded in this folder
    msgReviewNoLeeches = 155,             // no pair has 8 or more lapses
    msgExtensionEnd                       // one past the last extension text
};
static_assert(msgUnused120 + 1 == messageCount);
inline constexpr int extensionCount = msgExtensionEnd - messageCount;

// The answer-key sets by their role (key 1, key 2).
inline constexpr int sideKeys = 0;          // the foreign-word side, the translation side
inline constexpr int yesNoKeys = 1;         // yes, no
inline constexpr int printerKeys = 2;       // after a printer failure: try the write again, abandon
inline constexpr int descriptionKeys = 3;   // build a new list's description from its name, type it

// State
inline std::array<std::string, messageCount> messageTable{};   // at most 80 characters each
inline std::array<std::string, keySetCount> keySets{};         // at most 2 characters each
inline bool driverHasExtensions = false;                       // the driver carries an extension block
inline std::vector<std::string> extensionTable;                // its texts, 121 first, at most 80 characters
// No driver loaded: every message and key set empty.
inline void ResetMessages() {
    messageTable.fill({});
    keySets.fill({});
    driverHasExtensions = false;
    extensionTable.clear();
}

inline constexpr std::string_view languageDriverSignature{"KXL\n", 4};
// The extension block after the fourth key set: this signature, the count of texts (2 bytes,
// little-endian), then that many counted strings numbered from 121 upwards.
inline constexpr std::string_view extensionBlockSignature{"KXE\n", 4};

// Whether a .KXL file can be opened and holds every record of a driver after the signature,
// so that loading it cannot fail; languageName is the name it gives its language.
bool LanguageDriverIsWhole(std::string_view fileName, std::string& languageName);
// Loads a .KXL driver from the current directory; any failure is the run-time error stop.
void LoadLanguageDriver(std::string_view fileName);
// Message n: 0..120 from the driver; from 121 on the driver's extension text, or the built-in
// English wording when the driver lacks it; empty for any other number.
const std::string& Message(int n);
// Whether the driver itself carries text n (every driver carries 0..120): a new screen or menu
// line appears only then.
bool DriverCarries(int n);
// A new, more precise text where an older screen showed `older`: the extension text when the
// driver has an extension block, else message `older` as before.
const std::string& MessageOr(int extension, int older);
// Key 1 or key 2 of a key set, or -1 when the set has no such key.
int Key(int keySet, int which);

// The scripted back end: keys from a queue, bells and updates counted, nothing drawn.
#include "platform/scripted.h"

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dosfiles.h"
#include "platform/faults.h"
#include "platform/openfiles.h"
#include "platform/random.h"
#include "platform/runerror.h"
#include "platform/screen.h"

namespace {

int ScriptedWaitKey() {
    if (scriptedKeyPos >= scriptedKeys.size()) throw KeysExhausted{};
    const std::size_t position = scriptedKeyPos;
    auto byte = static_cast<std::uint8_t>(scriptedKeys[scriptedKeyPos++]);
    if (byte != 0) return scriptedFinishedAt.count(position) ? (byte | keyFinishedFlag) : byte;
    // A 0 with no scan code after it is an unfinished key string: the script has ended.
    if (scriptedKeyPos >= scriptedKeys.size()) throw KeysExhausted{};
    return keyScanFlag | static_cast<std::uint8_t>(scriptedKeys[scriptedKeyPos++]);
}

void ScriptedUpdate() { ++scriptedUpdates; }
void ScriptedBell() { ++scriptedBells; }
void ScriptedRestore() {}

const ScreenBackend scriptedBackend{ScriptedUpdate, ScriptedWaitKey, ScriptedBell, ScriptedRestore};

}  // namespace

void StartScriptedScreen() {
    screenBackend = &scriptedBackend;
    endThrows = true;
    backendRestored = false;
    unsavedPairs = false;
    ResetScreenState();

    scriptedKeys.clear();
    scriptedKeyPos = 0;
    scriptedFinishedAt.clear();
    scriptedBells = 0;
    scriptedUpdates = 0;

    randomSeed = 0;

    // Files an earlier run left open are closed, so runs do not leak into each other.
    CloseAllFiles();
    filesChanged = 0;
    printoutsDone = 0;
    ResetFaults();
    faults.clockScripted = true;
    faults.scriptedDate = DosDate{1996, 3, 7, 4};   // a Thursday
    faults.scriptedTimes = {DosTime{14, 5, 0, 0}};
}

void QueueKeys(std::string_view keys) { scriptedKeys.append(keys); }

void QueueFinishedKey(std::uint8_t byte) {
    scriptedFinishedAt.insert(scriptedKeys.size());
    scriptedKeys.push_back(static_cast<char>(byte));
}

std::string Scan(std::uint8_t scanCode) {
    std::string key(1, '\0');
    key.push_back(static_cast<char>(scanCode));
    return key;
}

std::size_t KeysLeft() { return scriptedKeys.size() - scriptedKeyPos; }

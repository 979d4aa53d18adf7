// The kxlist tests' fixture: one command line run in a fresh directory, its output and messages
// kept for the test to look at.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixture.h"
#include "tools/kxlist/kxlist.h"

class KxlistTest : public ScriptedTest {
protected:
    int Run(std::vector<std::string> arguments) {
        out.str("");
        out.clear();
        err.str("");
        return RunKxlist(arguments, out, err);
    }
    bool ErrHas(std::string_view text) { return err.str().find(text) != std::string::npos; }
    // How often text occurs in what standard error said.
    std::size_t ErrCount(std::string_view text) {
        std::size_t count = 0;
        const std::string said = err.str();
        for (std::size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++count;
        return count;
    }
    std::ostringstream out, err;
};

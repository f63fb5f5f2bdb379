// SPDX-License-Identifier: MIT
// The options of a command's arguments, read the same way on every system.
#include <stdlib.h>
#include <string.h>

#include "tool.h"

namespace duv_tool {

namespace {

bool IsLetter(const Option& option, char letter) {
    return option.id < 256 && static_cast<char>(option.id) == letter;
}

}  // namespace

OptionReader::OptionReader(const char* command, int argc, char** argv, std::span<const Option> options)
    : command_(command),
      argc_(argc),
      argv_(argv),
      options_(options),
      // The usual convention: POSIXLY_CORRECT asks for options to end at
      // the first operand.
      inOrder_(getenv("POSIXLY_CORRECT") != nullptr) {}

// Moves the argument at scan_ in front of the operands passed over so far,
// which keep their order, and returns it.
char* OptionReader::TakeArgument() {
    char* argument = argv_[scan_];
    memmove(argv_ + operand_ + 1, argv_ + operand_, static_cast<size_t>(scan_ - operand_) * sizeof *argv_);
    argv_[operand_++] = argument;
    ++scan_;
    return argument;
}

int OptionReader::Next() {
    value_ = nullptr;
    if (letters_ && *letters_) return NextLetter();
    letters_ = nullptr;
    for (; scan_ < argc_; ++scan_) {
        const char* argument = argv_[scan_];
        if (strcmp(argument, "--") == 0) {
            TakeArgument();
            return kEnd;
        }
        if (argument[0] == '-' && argument[1] != '\0') break;
        if (inOrder_) return kEnd;
    }
    if (scan_ == argc_) return kEnd;
    argument_ = TakeArgument();
    if (argument_[1] == '-') return LongOption();
    letters_ = argument_ + 1;
    return NextLetter();
}

int OptionReader::NextLetter() {
    const char letter = *letters_++;
    const Option* found = nullptr;
    for (const Option& option : options_) {
        if (IsLetter(option, letter)) found = &option;
    }
    if (!found) {
        ReportUsageError(command_, "unknown option '-%c'", letter);
        return kError;
    }
    if (!found->takesValue) return found->id;
    // The rest of the argument, or else the next argument whatever it is.
    if (*letters_) {
        value_ = letters_;
        letters_ = nullptr;
    } else if (scan_ < argc_) {
        value_ = TakeArgument();
    } else {
        ReportUsageError(command_, "option '-%c' needs a value", letter);
        return kError;
    }
    return found->id;
}

// "--NAME", "--NAME=VALUE" or "--NAME VALUE", where NAME may be cut short
// to a beginning that no other option's name shares.
int OptionReader::LongOption() {
    const char* name = argument_ + 2;
    const char* equals = strchr(name, '=');
    const size_t length = equals ? static_cast<size_t>(equals - name) : strlen(name);
    const Option* found = nullptr;
    bool ambiguous = false;
    for (const Option& option : options_) {
        if (strncmp(option.name, name, length) != 0) continue;
        if (option.name[length] == '\0') {
            found = &option;
            ambiguous = false;
            break;
        }
        ambiguous = found != nullptr;
        found = &option;
    }
    if (!found || ambiguous) {
        ReportUsageError(command_, "unknown option '%s'", argument_);
        return kError;
    }
    if (equals) {
        if (!found->takesValue) {
            ReportUsageError(command_, "option '%.*s' takes no value", static_cast<int>(equals - argument_), argument_);
            return kError;
        }
        value_ = equals + 1;
    } else if (found->takesValue) {
        if (scan_ == argc_) {
            ReportUsageError(command_, "option '%s' needs a value", argument_);
            return kError;
        }
        value_ = TakeArgument();
    }
    return found->id;
}

}  // namespace duv_tool

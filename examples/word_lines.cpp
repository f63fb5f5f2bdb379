// SPDX-License-Identifier: MIT
// word_lines: on which lines each word of a text file occurs.
//
//   example_word_lines FILE
//
// Prints "WORD: LINE LINE ..." for every word found on more than one line,
// in the order of the words' first appearance, then the number of distinct
// words. Words are runs of ASCII letters, folded to lower case. Shows the
// C++ layer: owning handles, codes as std::error_code, and range-for over
// a list and over a table.
#include <DUV_Portable.hpp>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <system_error>

namespace {

struct Word {
    std::string text;
    duv::List lines;  // line numbers, carried in the element pointers
};

void* asElement(uintptr_t line) {
    return reinterpret_cast<void*>(line);
}
uintptr_t asLine(void* element) {
    return reinterpret_cast<uintptr_t>(element);
}

// The table keeps pointers to its keys, so each key lives in its Word,
// which a deque never moves.
std::error_code addWord(PHashTable* table, std::deque<Word>& words, const std::string& text, uintptr_t line) {
    void* value = nullptr;
    std::error_code ec = PHashTableGetValue(table, text.c_str(), &value);
    Word* word = static_cast<Word*>(value);
    if (ec == DUV_NO_MATCH_ERROR) {
        word = &words.emplace_back(Word{text, nullptr});
        if ((ec = duv::create(word->lines))) return ec;
        ec = PHashTablePutValue(table, word->text.c_str(), word, nullptr);
    }
    if (ec) return ec;
    // A word twice on one line counts once.
    uint32_t size = 0;
    void* last = nullptr;
    if (ArrayListGetSize(word->lines.get(), &size) == DUV_SUCCESS && size > 0 &&
        ArrayListGet(word->lines.get(), size - 1, &last) == DUV_SUCCESS && asLine(last) == line) {
        return {};
    }
    return ArrayListAdd(word->lines.get(), asElement(line));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    // A library older than the headers may lack what they declare.
    if (DUV_PortableVersion() < DUV_PORTABLE_VERSION) {
        std::fprintf(stderr,
                     "built for libDUV_Portable %s, running with %s\n",
                     DUV_PORTABLE_VERSION_STRING,
                     DUV_PortableVersionString());
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }

    // The words outlive the table that points at them.
    std::deque<Word> words;
    duv::Table table;
    if (std::error_code ec = duv::create(table)) {
        std::fprintf(stderr, "table: %s\n", ec.message().c_str());
        return 1;
    }
    std::string line;
    for (uintptr_t number = 1; std::getline(in, line); ++number) {
        std::string text;
        for (size_t i = 0; i <= line.size(); ++i) {
            const char c = i < line.size() ? line[i] : ' ';
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                text += static_cast<char>(c | 0x20);
            } else if (!text.empty()) {
                if (std::error_code ec = addWord(table.get(), words, text, number)) {
                    std::fprintf(stderr, "%s: %s\n", text.c_str(), ec.message().c_str());
                    return 1;
                }
                text.clear();
            }
        }
    }

    for (const Word& word : words) {
        uint32_t size = 0;
        if (ArrayListGetSize(word.lines.get(), &size) != DUV_SUCCESS || size < 2) continue;
        std::printf("%s:", word.text.c_str());
        for (void* element : duv::elements(word.lines)) {
            std::printf(" %u", static_cast<unsigned>(asLine(element)));
        }
        std::printf("\n");
    }
    unsigned distinct = 0;
    for (PHashTableEntry& entry : duv::entries(table)) {
        (void)entry;
        ++distinct;
    }
    std::printf("%u distinct words\n", distinct);
    return 0;
}

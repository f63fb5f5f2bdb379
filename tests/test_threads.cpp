// SPDX-License-Identifier: MIT
// Objects that are not shared may be used from many threads at once, and
// the log keeps each line whole when several threads write to it.
//
// Run under ThreadSanitizer these tests also show that no call keeps
// hidden shared state (a static scratch buffer, say) that concurrent calls
// would trample.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArrayList.h"
#include "ArrayListImpl.h"
#include "LCHAR.h"
#include "capture.h"
#include "pcputimer.h"
#include "pcrc.h"
#include "phashtable.h"
#include "plog.h"
#include "ptypes.h"
#include "tempdir.h"

namespace {

// Every work function derives its data from the thread number t, so raising this count changes
// that data: 'a' + t must stay a letter and (t - 4) * 123456789 must fit in an int32_t.
constexpr int kThreads = 8;

// Runs work(t) for t = 0 .. kThreads - 1, each on a thread of its own, all
// started before any finishes. work returns an empty string when all went
// well, else a description of what went wrong.
template <class Work>
std::vector<std::string> RunOnThreads(Work work) {
    // Sized in full before any thread starts, so each thread assigns only its own element and
    // needs no lock.
    std::vector<std::string> results(kThreads);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while the threads run. results
    // and work are captured by reference, which holds because the joins come before the return.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { results[t] = work(t); });
    for (auto& thread : threads) thread.join();
    return results;
}

void ExpectAllWell(const std::vector<std::string>& results) {
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], "") << "thread " << t;
}

// A failed check returns from the enclosing function, so this fits only functions that return
// std::string. The conditions contain the calls under test, so they must be evaluated in every
// build, unlike those of assert.
#define REQUIRE(cond) \
    do { \
        if (!(cond)) return std::string(#cond) + " at line " + std::to_string(__LINE__); \
    } while (0)

std::string ListWork(int t) {
    ArrayList* list = nullptr;
    ArrayList* copy = nullptr;
    REQUIRE(ArrayListCreateWithCapacity(&list, 2) == DUV_SUCCESS);
    REQUIRE(ArrayListCreate(&copy) == DUV_SUCCESS);
    std::vector<int> items(1000);
    for (auto& item : items) REQUIRE(ArrayListAdd(list, &item) == DUV_SUCCESS);
    // Each removal moves the later elements down by one, so index i then holds the original item 2
    // * i. Items 0, 2, ... 998 go, and the 500 odd-numbered ones stay.
    for (uint32_t i = 0; i < 500; ++i) REQUIRE(ArrayListRemoveAtIndex(list, i) == DUV_SUCCESS);
    REQUIRE(ArrayListInsertAt(list, 0, &items[static_cast<size_t>(t)]) == DUV_SUCCESS);
    REQUIRE(ArrayListClone(list, copy) == DUV_SUCCESS);
    uint32_t size = 0;
    REQUIRE(ArrayListGetSize(copy, &size) == DUV_SUCCESS && size == 501);
    // Index 0 holds the item inserted above, so the check starts at 1: copy element 1 is items[1],
    // and element 500 is items[999].
    for (uint32_t i = 1; i < size; ++i) {
        void* element = nullptr;
        REQUIRE(ArrayListGet(copy, i, &element) == DUV_SUCCESS);
        REQUIRE(element == &items[2 * (i - 1) + 1]);
    }
    // The failed removal from the empty list ends the loop.
    while (ArrayListRemoveAtIndex(list, 0) == DUV_SUCCESS) {
    }
    // After growing to hold 1000 items, the emptied list must be back at the capacity it was
    // created with.
    REQUIRE(list->capacity == 2);
    REQUIRE(ArrayListDestroy(list) == DUV_SUCCESS);
    REQUIRE(ArrayListDestroy(copy) == DUV_SUCCESS);
    return "";
}

TEST(Threads, SeparateListsOnEightThreads) {
    ExpectAllWell(RunOnThreads(ListWork));
}

std::string TableWork(int t) {
    PHashTable* table = nullptr;
    REQUIRE(PHashTableCreate(nullptr, nullptr, &table) == DUV_SUCCESS);
    std::vector<std::string> keys;
    for (int i = 0; i < 400; ++i) {
        // Appended piece by piece: g++ 12 at -O3 misreads "literal" + string&& as an overlapping copy.
        std::string key = "t";
        key += std::to_string(t);
        key += '-';
        key += std::to_string(i);
        keys.push_back(key);
    }
    // keys and values keep their size from here on, so the pointers given to the table stay valid
    // until it is destroyed.
    std::vector<int> values(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        REQUIRE(PHashTablePutValue(table, keys[i].c_str(), &values[i], nullptr) == DUV_SUCCESS);
    }
    // Removes the 200 keys at even indices; each removal must hand back the very address stored
    // under that key.
    for (size_t i = 0; i < keys.size(); i += 2) {
        void* old = nullptr;
        REQUIRE(PHashTableRemoveValue(table, keys[i].c_str(), &old) == DUV_SUCCESS && old == &values[i]);
    }
    std::set<const void*> seen;
    PHashTableEntry* entry = nullptr;
    REQUIRE(PHashTableEntryGetFirst(table, &entry) == DUV_SUCCESS);
    // Advancing past the last entry sets entry to null, which ends the walk. A skipped entry
    // leaves fewer than 200 distinct values, and a removed one still present gives more.
    while (entry) {
        seen.insert(entry->value);
        REQUIRE(PHashTableEntryAdvance(&entry) == DUV_SUCCESS);
    }
    REQUIRE(seen.size() == keys.size() / 2);
    for (size_t i = 1; i < keys.size(); i += 2) {
        void* value = nullptr;
        REQUIRE(PHashTableGetValue(table, keys[i].c_str(), &value) == DUV_SUCCESS && value == &values[i]);
    }
    REQUIRE(PHashTableDestroy(table) == DUV_SUCCESS);
    return "";
}

TEST(Threads, SeparateTablesOnEightThreads) {
    ExpectAllWell(RunOnThreads(TableWork));
}

// Each thread converts values of its own, so that a shared scratch buffer
// would hand one thread another's digits.
std::string ConversionWork(int t) {
    for (int i = 0; i < 3000; ++i) {
        // Ranges from -493827156 (t = 0, i = 0) to 394119448 (t = 7, i = 2999), so neither the
        // value nor its negation overflows.
        const int32_t value = (t - 4) * 123456789 + i * 7919;
        // Cycles through radix 2 to 36. Radix 2 needs up to 32 digits and a terminator, which text
        // has room for.
        const uint32_t radix = 2 + static_cast<uint32_t>(i + t) % 35;
        char text[40];
        uint32_t size = sizeof text;
        REQUIRE(litostr(value, text, &size, 10) == DUV_SUCCESS);
        REQUIRE(std::to_string(value) == text);
        REQUIRE(isNumber(text) == 1);
        int32_t back = 0;
        REQUIRE(lstrtoi(text, &back, 10) == DUV_SUCCESS && back == value);
        size = sizeof text;
        // A negative value is converted as its unsigned counterpart: -493827156 becomes
        // 3801140140, and the way back is compared in the same form.
        REQUIRE(lultostr(static_cast<uint32_t>(value), text, &size, radix) == DUV_SUCCESS);
        uint32_t unsignedBack = 0;
        REQUIRE(lstrtoui(text, &unsignedBack, static_cast<int32_t>(radix)) == DUV_SUCCESS);
        REQUIRE(unsignedBack == static_cast<uint32_t>(value));

        char line[64];
        std::snprintf(line, sizeof line, "  %d %d", value, -value);
        int32_t first = 0;
        int32_t second = 0;
        LCHAR* rest = nullptr;
        REQUIRE(LCHARGetInt(line, &first, &rest) == DUV_SUCCESS && first == value);
        // Continues where the first call stopped, so this also checks that rest points just past
        // the first number.
        REQUIRE(LCHARGetInt(rest, &second, nullptr) == DUV_SUCCESS && second == -value);

        float f = 0;
        std::snprintf(line, sizeof line, "%d.5", t);
        // A small whole number plus a half is exact in binary, so comparing with == is sound.
        REQUIRE(lstrtof(line, &f) == DUV_SUCCESS && f == static_cast<float>(t) + 0.5f);
        int flag = -1;
        REQUIRE(lstrtob(t % 2 ? "Yes" : "no", &flag) == DUV_SUCCESS && flag == t % 2);
    }
    return "";
}

TEST(Threads, ConversionsOnEightThreads) {
    ExpectAllWell(RunOnThreads(ConversionWork));
}

std::string StringWork(int t) {
    // Thread 2 works on "ccc"; with i = 5 the text is "ccc 5" after trimming and "c<>cc 5" after
    // the insertion.
    const std::string word(static_cast<size_t>(t + 1), static_cast<char>('a' + t));
    for (int i = 0; i < 2000; ++i) {
        char text[128];
        std::snprintf(text, sizeof text, " \t%s %d \n", word.c_str(), i);
        REQUIRE(lstrtrim(text) == DUV_SUCCESS);
        REQUIRE(text == word + " " + std::to_string(i));
        uint32_t size = sizeof text;
        REQUIRE(lstrinsert("<>", text, 1, &size) == DUV_SUCCESS);
        REQUIRE(text == word.substr(0, 1) + "<>" + word.substr(1) + " " + std::to_string(i));
        REQUIRE(lstrupr(text) == DUV_SUCCESS);
        int32_t comparison = 1;
        // text is upper case by now and the expected string lower case, so only a comparison that
        // ignores case gives 0. comparison starts at 1 so that a result never written fails.
        REQUIRE(lstrcasecmp(text,
                            (word.substr(0, 1) + "<>" + word.substr(1) + " " + std::to_string(i)).c_str(),
                            &comparison) == DUV_SUCCESS);
        REQUIRE(comparison == 0);
        REQUIRE(lstrreplace(text, '<', '(') == DUV_SUCCESS && text[1] == '(');
    }
    return "";
}

TEST(Threads, StringEditingOnEightThreads) {
    ExpectAllWell(RunOnThreads(StringWork));
}

std::string CrcWork(int t) {
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 31 + static_cast<size_t>(t));
    const auto length = static_cast<uint32_t>(data.size());
    const uint32_t whole = pcrcComputeData(data.data(), length);
    // Splits the data at 0, 97, ... 4074 and carries the first part's CRC into the second; each
    // split must give the CRC of the whole.
    for (uint32_t cut = 0; cut <= length; cut += 97) {
        const uint32_t first = pcrcComputeData(data.data(), cut);
        // With cut at 0 there is no first part, so the update starts from the initial value
        // 0xFFFFFFFF.
        REQUIRE(pcrcUpdateData(cut ? first : 0xFFFFFFFFu, data.data() + cut, length - cut) == whole);
    }
    // A fixed answer, since the splits above would also agree under a consistently wrong
    // polynomial.
    REQUIRE(pcrcComputeString("123456789") == 0x0376E6E7u);
    return "";
}

TEST(Threads, CrcOnEightThreads) {
    ExpectAllWell(RunOnThreads(CrcWork));
}

// Paths long enough that a private copy shared between calls would be
// caught half overwritten by another thread.
std::string PathWork(int t) {
    const bool absolute = t % 2 == 0;
    // Threads 0 and 4 get a leading backslash, 2 and 6 a drive letter, and the odd ones a relative
    // path.
    std::string path = absolute ? (t % 4 == 0 ? "\\" : "c:\\") : "rel\\";
    path += std::string(900, static_cast<char>('a' + t));
    for (int i = 0; i < 2000; ++i) {
        int isAbsolute = -1;
        REQUIRE(pf_is_path_absolute(path.c_str(), &isAbsolute) == DUV_SUCCESS);
        REQUIRE(isAbsolute == (absolute ? 1 : 0));
        // The conversion works in place, so each round takes a fresh copy and path keeps its
        // backslashes.
        std::string converted = path;
        REQUIRE(pf_convert_backslashes_to_forwardslashes(converted.data()) == DUV_SUCCESS);
        REQUIRE(converted.find('\\') == std::string::npos);
    }
    return "";
}

TEST(Threads, PathTestsOnEightThreads) {
    ExpectAllWell(RunOnThreads(PathWork));
}

// Each timer is destroyed while still started, with no stop in between.
std::string TimerWork(int) {
    for (int i = 0; i < 500; ++i) {
        PCPUTimer timer = nullptr;
        REQUIRE(PCPUTimerCreate(&timer) == DUV_SUCCESS);
        REQUIRE(PCPUTimerStart(timer) == DUV_SUCCESS);
        REQUIRE(PCPUTimerDestroy(timer) == DUV_SUCCESS);
    }
    return "";
}

TEST(Threads, TimersOnEightThreads) {
    ExpectAllWell(RunOnThreads(TimerWork));
}

// Lines of different lengths, each naming its thread and number and
// carrying a payload that can be checked.
constexpr int kLinesPerThread = 300;

// Depends only on t and i, so the checker can rebuild it: t = 2, i = 3 gives 107 times 'c'. The
// length runs from 0 to 399.
std::string Payload(int t, int i) {
    return std::string(static_cast<size_t>((t * 37 + i * 11) % 400), static_cast<char>('a' + t));
}

std::string LogWork(int t) {
    for (int i = 0; i < kLinesPerThread; ++i) {
        // The closing bar shows that the end of the line arrived, even when the payload is empty.
        PLogError("thread %d line %d %s|", t, i, Payload(t, i).c_str());
    }
    return "";
}

// Every line whole and each exactly once.
void ExpectWholeLines(const std::vector<std::string>& lines) {
    std::map<std::pair<int, int>, int> seen;
    for (const std::string& line : lines) {
        int t = -1;
        int i = -1;
        int consumed = 0;
        // %n stores how many characters were read and does not count towards the result, hence 2.
        // The payload starts at that offset.
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %n", &t, &i, &consumed), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads && i >= 0 && i < kLinesPerThread) << line;
        EXPECT_EQ(line.substr(static_cast<size_t>(consumed)), Payload(t, i) + "|") << line;
        ++seen[{t, i}];
    }
    // 2400 distinct pairs mean that no line is missing; the counts below then rule out repeats.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLinesPerThread));
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << key.first << "/" << key.second;
}

TEST(Threads, FileLoggerKeepsEveryLineWhole) {
    duv_test::TempDir dir;
    const std::string path = dir.file("log.txt");
    // A fatal failure inside the helper returns only from the helper, so this macro is what stops
    // the test.
    ASSERT_NO_FATAL_FAILURE(duv_test::InstallFileLogger(path));
    ExpectAllWell(RunOnThreads(LogWork));
    ASSERT_EQ(PLogShutdown(), DUV_SUCCESS);  // closes the file
    ExpectWholeLines(duv_test::SplitLines(duv_test::ReadFile(path)));
}

TEST(Threads, StandardErrorKeepsEveryLineWhole) {
    int installed = 1;
    ASSERT_EQ(PLogIsInitialized(&installed), DUV_SUCCESS);
    // The lines reach standard error only while no logger is installed, so one left behind by an
    // earlier test must fail here.
    ASSERT_EQ(installed, 0);
    // Must exist before the threads start, or their first lines would miss the capture.
    duv_test::StderrCapture err;
    ExpectAllWell(RunOnThreads(LogWork));
    ExpectWholeLines(err.lines());
}

}  // namespace

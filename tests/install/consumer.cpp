// SPDX-License-Identifier: MIT
// A C++17 program built against an installed copy of the library alone,
// through find_package(DUV_Portable), without exceptions and without RTTI:
// the C++ layer and the C headers as an installed user gets them, under
// both spellings.
#include <DUV_Portable/DUV_Portable.hpp>
#include <DUV_Portable.h>
#include <DUV_Portable.hpp>

#if __has_include(<DUV_ReturnCode.h>)
#error "the include path reaches the headers' short names"
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

int main() {
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "consumer.cpp: failed: %s\n", what);
            ++failures;
        }
    };

    duv::Table table;
    check(!duv::create(table), "create table");
    const char* keys[] = {"one", "two", "three"};
    for (const char* key : keys) {
        check(PHashTablePutValue(table.get(), key, nullptr, nullptr) == DUV_SUCCESS, "put");
    }
    int seen = 0;
    for (PHashTableEntry& entry : duv::entries(table)) {
        (void)entry;
        ++seen;
    }
    check(seen == 3, "range-for over the table");

    duv::List list;
    check(!duv::create(list), "create list");
    int a = 1, b = 2;
    check(ArrayListAdd(list.get(), &a) == DUV_SUCCESS && ArrayListAdd(list.get(), &b) == DUV_SUCCESS, "add");
    int sum = 0;
    for (int* p : duv::elements<int>(list)) sum += *p;
    check(sum == 3, "range-for over the list");

    void* value = nullptr;
    const std::error_code ec = PHashTableGetValue(table.get(), "four", &value);
    check(ec == DUV_NO_MATCH_ERROR && ec.message() == "DUV_NO_MATCH_ERROR", "error_code");

    check(DUV_PortableVersion() == DUV_PORTABLE_VERSION &&
              std::strcmp(DUV_PortableVersionString(), DUV_PORTABLE_VERSION_STRING) == 0,
          "the loaded library's version is the headers'");

    if (failures == 0) std::printf("C++ consumer: ok\n");
    return failures == 0 ? 0 : 1;
}

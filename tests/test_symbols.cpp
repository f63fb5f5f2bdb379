// SPDX-License-Identifier: MIT
// The shared library exports the C interface and nothing else.
//
// The symbols are read from the library file's own table of exports (the
// dynamic symbols of an ELF shared object, the export table of a Windows
// DLL), so the check needs no outside tool and works on a library built for
// another machine: either word size, either byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "tempdir.h"

namespace {

using Names = std::set<std::string>;

// Every function the public headers export, as the build reads them.
const Names kInterface = {
#include "interface_functions.inc"
};

// Added by the toolchain's start files on some linkers, not by the library,
// and the linker's symbol for the version node that the functions carry.
const Names kToolchain = {"_init", "_fini", "DUV_PORTABLE_1.0", "DUV_PORTABLE_1.1"};

// The names of a that b lacks.
Names without(const Names& a, const Names& b) {
    Names out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// ---------------------------------------------------------------------------
// Reading a library file

// Fixed-width fields and NUL-terminated strings of a file image in a given
// byte order. A read past the end of the file gives 0 (or an empty string)
// and marks the image bad.
class Image {
public:
    explicit Image(std::string bytes) : bytes_(std::move(bytes)) {}

    bool ok() const { return ok_; }

protected:
    bool startsWith(const char* magic, size_t length) const { return bytes_.compare(0, length, magic, length) == 0; }

    uint64_t field(uint64_t at, unsigned width) {
        if (at > bytes_.size() || width > bytes_.size() - at) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (unsigned k = 0; k < width; ++k) {
            const auto b = static_cast<unsigned char>(bytes_[at + (bigEndian_ ? k : width - 1 - k)]);
            v = (v << 8) | b;
        }
        return v;
    }

    std::string string(uint64_t at) {
        const size_t end = at < bytes_.size() ? bytes_.find('\0', at) : std::string::npos;
        if (end == std::string::npos) {
            ok_ = false;
            return {};
        }
        return bytes_.substr(at, end - at);
    }

    bool bigEndian_ = false;
    bool ok_ = true;

private:
    std::string bytes_;
};

// The ELF dynamic symbols of a shared object, in its own byte order and
// word size.
class ElfImage : public Image {
public:
    using Image::Image;

    // A shared object: the magic number and the type ET_DYN.
    bool isSharedObject() {
        if (!startsWith("\177ELF", 4)) return false;
        wide_ = field(4, 1) == 2;
        bigEndian_ = field(5, 1) == 2;
        return field(16, 2) == 3;
    }

    // The names the dynamic symbol table defines and lets other objects bind
    // to: global, weak or unique binding, default or protected visibility.
    Names exportedSymbols() { return dynamicSymbols(true); }

    // The names it leaves for other objects to define.
    Names importedSymbols() { return dynamicSymbols(false); }

    // The library's own exported functions that a dynamic relocation names:
    // a call through the PLT or an address read from the GOT. The loader
    // binds those to the first definition it finds, which may be a
    // program's function of the same name, so the library must hold none.
    Names relocatedOwnFunctions() {
        Names names;
        const uint64_t count = sectionCount();
        for (uint64_t i = 0; i < count && ok_; ++i) {
            const Section relocations = section(i);
            constexpr uint64_t kRela = 4, kRel = 9;
            if (relocations.type != kRela && relocations.type != kRel) continue;
            const Section symbols = section(relocations.link);
            if (symbols.type != kDynSym) continue;
            const uint64_t strings = section(symbols.link).offset;
            if (relocations.entsize == 0) ok_ = false;
            for (uint64_t at = relocations.offset;
                 ok_ && at + relocations.entsize <= relocations.offset + relocations.size;
                 at += relocations.entsize) {
                // r_info follows r_offset; the symbol's index is its upper part.
                const uint64_t info = wide_ ? field(at + 8, 8) : field(at + 4, 4);
                const uint64_t index = wide_ ? info >> 32 : info >> 8;
                if (index == 0) continue;
                const Symbol s = symbol(symbols, index);
                constexpr uint64_t kFunc = 2, kIndirectFunc = 10;
                if (s.isExported() && (s.type() == kFunc || s.type() == kIndirectFunc))
                    names.insert(string(strings + s.name));
            }
        }
        return names;
    }

private:
    static constexpr uint64_t kDynSym = 11;

    struct Section {
        uint64_t type, offset, size, link, entsize;
    };

    struct Symbol {
        uint64_t name, info, other, shndx;
        uint64_t type() const { return info & 0xf; }
        // Global, weak or unique binding, default or protected visibility.
        bool bindable() const {
            const uint64_t binding = info >> 4;
            const uint64_t visibility = other & 3;
            return (binding == 1 || binding == 2 || binding == 10) && (visibility == 0 || visibility == 3);
        }
        bool isExported() const { return shndx != 0 && bindable(); }
    };

    Names dynamicSymbols(bool defined) {
        Names names;
        const uint64_t count = sectionCount();
        for (uint64_t i = 0; i < count && ok_; ++i) {
            const Section symbols = section(i);
            if (symbols.type != kDynSym) continue;
            const uint64_t strings = section(symbols.link).offset;
            if (symbols.entsize == 0) ok_ = false;
            for (uint64_t index = 0; ok_ && (index + 1) * symbols.entsize <= symbols.size; ++index) {
                const Symbol s = symbol(symbols, index);
                if (defined ? s.isExported() : s.shndx == 0 && s.name != 0) names.insert(string(strings + s.name));
            }
        }
        return names;
    }

    Symbol symbol(const Section& symbols, uint64_t index) {
        if (symbols.entsize == 0 || index >= symbols.size / symbols.entsize) {
            ok_ = false;
            return {};
        }
        const uint64_t at = symbols.offset + index * symbols.entsize;
        return {field(at, 4),
                field(at + (wide_ ? 4 : 12), 1),
                field(at + (wide_ ? 5 : 13), 1),
                field(at + (wide_ ? 6 : 14), 2)};
    }

    uint64_t sectionCount() { return field(wide_ ? 0x3C : 0x30, 2); }

    Section section(uint64_t index) {
        const uint64_t table = wide_ ? field(0x28, 8) : field(0x20, 4);
        const uint64_t at = table + index * field(wide_ ? 0x3A : 0x2E, 2);
        if (wide_) {
            return {field(at + 4, 4),
                    field(at + 0x18, 8),
                    field(at + 0x20, 8),
                    field(at + 0x28, 4),
                    field(at + 0x38, 8)};
        }
        return {field(at + 4, 4), field(at + 0x10, 4), field(at + 0x14, 4), field(at + 0x18, 4), field(at + 0x24, 4)};
    }

    bool wide_ = false;
};

// The export table of a Windows DLL (PE32 or PE32+, always little-endian).
class PeImage : public Image {
public:
    using Image::Image;

    // A DLL: the MZ stub, the PE signature and the DLL flag of its header.
    bool isDll() {
        if (!startsWith("MZ", 2)) return false;
        pe_ = field(0x3C, 4);
        if (field(pe_, 4) != 0x00004550) return false;  // "PE\0\0"
        constexpr uint64_t kFileDll = 0x2000;
        return (field(pe_ + 22, 2) & kFileDll) != 0;
    }

    // Every name in the export table. An export without a name (by ordinal
    // alone) is one no caller can name, and counts as a malformed table.
    Names exportedSymbols() {
        Names names;
        const uint64_t optional = pe_ + 24;
        const bool plus = field(optional, 2) == 0x20B;
        const uint64_t directories = optional + (plus ? 112 : 96);
        if (field(optional + (plus ? 108 : 92), 4) == 0) return names;
        const uint64_t table = offsetOf(field(directories, 4));
        if (!ok_) return names;
        const uint64_t functions = field(table + 20, 4);
        const uint64_t count = field(table + 24, 4);
        if (functions != count) ok_ = false;
        const uint64_t nameList = offsetOf(field(table + 32, 4));
        for (uint64_t i = 0; i < count && ok_; ++i) names.insert(string(offsetOf(field(nameList + 4 * i, 4))));
        return names;
    }

private:
    // The file offset of an address relative to the image, through the
    // section that holds it.
    uint64_t offsetOf(uint64_t rva) {
        const uint64_t sections = field(pe_ + 6, 2);
        const uint64_t first = pe_ + 24 + field(pe_ + 20, 2);
        for (uint64_t i = 0; i < sections && ok_; ++i) {
            const uint64_t at = first + 40 * i;
            const uint64_t address = field(at + 12, 4);
            const uint64_t size = std::max(field(at + 8, 4), field(at + 16, 4));
            if (rva >= address && rva < address + size) return rva - address + field(at + 20, 4);
        }
        ok_ = false;
        return 0;
    }

    uint64_t pe_ = 0;
};

TEST(Symbols, SharedLibraryExportsExactlyTheInterface) {
    const std::string bytes = duv_test::ReadFile(DUV_LIBRARY_FILE);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << DUV_LIBRARY_FILE;
    Names exported;
    bool ok = false;
    if (ElfImage elf(bytes); elf.isSharedObject()) {
        exported = elf.exportedSymbols();
        ok = elf.ok();
    } else if (PeImage pe(bytes); pe.isDll()) {
        exported = pe.exportedSymbols();
        ok = pe.ok();
    } else {
        GTEST_SKIP() << DUV_LIBRARY_FILE << " is a static archive: it has no table of exports";
    }
    ASSERT_TRUE(ok) << "malformed library file " << DUV_LIBRARY_FILE;
    for (const std::string& name : kToolchain) exported.erase(name);

    EXPECT_EQ(without(kInterface, exported), Names{}) << "not exported";
    EXPECT_EQ(without(exported, kInterface), Names{}) << "exported but not in the interface";
}

// The library's calls among its own functions, and the addresses of them
// that it stores (the list's slots), are bound when it is linked, so that a
// program's function of the same name cannot take their place.
TEST(Symbols, SharedLibraryBindsItsOwnFunctions) {
    const std::string bytes = duv_test::ReadFile(DUV_LIBRARY_FILE);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << DUV_LIBRARY_FILE;
    ElfImage elf(bytes);
    if (!elf.isSharedObject())
        GTEST_SKIP() << DUV_LIBRARY_FILE << " is not an ELF shared object: a DLL binds its calls to itself, and an"
                     << " archive's are bound by the program's link";
    const Names relocated = elf.relocatedOwnFunctions();
    ASSERT_TRUE(elf.ok()) << "malformed library file " << DUV_LIBRARY_FILE;
    EXPECT_EQ(relocated, Names{}) << "left for the loader to bind";
}

// clang's sanitized build checks each indirect call's function type against
// the C++ runtime's type information, which the library then imports.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kClangSanitized = true;
#else
constexpr bool kClangSanitized = false;
#endif
#else
constexpr bool kClangSanitized = false;
#endif

// A program that loads the library loads no C++ runtime for it: the
// library is C at its boundary and its C++ needs none, and loading one
// would double what starting a short-lived program costs (a guarded local
// static once pulled it in).
TEST(Symbols, SharedLibraryNeedsNoCxxRuntime) {
    const std::string bytes = duv_test::ReadFile(DUV_LIBRARY_FILE);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << DUV_LIBRARY_FILE;
    ElfImage elf(bytes);
    if (!elf.isSharedObject())
        GTEST_SKIP() << DUV_LIBRARY_FILE << " is not an ELF shared object: a DLL here links its runtime statically,"
                     << " and an archive imports nothing";
    // The C library's own __cxa_ names, which every shared object may use.
    const Names fromLibc = {"__cxa_finalize", "__cxa_atexit", "__cxa_thread_atexit_impl"};
    Names runtime;
    for (const std::string& name : elf.importedSymbols()) {
        const bool cxx = name.starts_with("_Z") || name.starts_with("__cxa_") || name.starts_with("__gxx_");
        if (cxx && !fromLibc.contains(name) && !(kClangSanitized && name.starts_with("_ZTVN10__cxxabiv1")))
            runtime.insert(name);
    }
    ASSERT_TRUE(elf.ok()) << "malformed library file " << DUV_LIBRARY_FILE;
    EXPECT_EQ(runtime, Names{}) << "imported from the C++ runtime";
}

// ---------------------------------------------------------------------------
// Public headers

// The header with comments and preprocessor lines blanked out, so that only
// declarations remain. Headers keep no comment markers inside strings.
std::string declarations(const std::string& header) {
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < header.size(); ++i) {
        const char c = header[i];
        if (header.compare(i, 2, "/*") == 0) {
            const size_t end = header.find("*/", i + 2);
            i = end == std::string::npos ? header.size() : end + 1;
            out += ' ';
        } else if (header.compare(i, 2, "//") == 0 || (lineStart && c == '#')) {
            i = std::min(header.find('\n', i), header.size()) - 1;
        } else {
            out += c;
            if (c == '\n')
                lineStart = true;
            else if (c != ' ' && c != '\t')
                lineStart = false;
        }
    }
    return out;
}

// The build reads the list above line by line; this reads the headers
// again as declarations, so that one it passes over (a declaration split
// across lines, or not at a line's start) cannot go unchecked.
TEST(Symbols, HeadersDeclareExactlyTheInterface) {
    const std::filesystem::path include = std::filesystem::path(DUV_SOURCE_DIR) / "portable/include";
    static const std::regex exported(R"(DUV_API[^;(]*?\b([A-Za-z_]\w*)\s*\()");
    Names declared;
    size_t headers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(include)) {
        if (entry.path().extension() != ".h" && entry.path().filename() != "version.h.in") continue;
        ++headers;
        const std::string text = declarations(duv_test::ReadFile(entry.path().string()));
        for (std::sregex_iterator m(text.begin(), text.end(), exported), end; m != end; ++m) {
            declared.insert((*m)[1]);
        }
    }
    ASSERT_GT(headers, 0u) << include;
    EXPECT_EQ(without(declared, kInterface), Names{}) << "declared but not in the list";
    EXPECT_EQ(without(kInterface, declared), Names{}) << "listed but not declared";
}

}  // namespace

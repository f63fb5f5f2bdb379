// SPDX-License-Identifier: MIT
/* C++ conveniences over the C interface of the library, header-only.
 *
 * - Owning handles: duv::List, duv::Table, duv::Logger and duv::Timer are
 *   std::unique_ptr instances whose deleters call the library's destroy
 *   operations, and duv::create fills them.
 * - Range-for: duv::elements(list) yields the elements of an array list in
 *   order, through its slots; duv::entries(table) yields the entries of a
 *   hash table in iteration order.
 * - Codes as std::error_code: a DUV_ReturnCode converts to one whose
 *   message() is the code's name ("DUV_NO_MATCH_ERROR"), and whose boolean
 *   value is true for every code but DUV_SUCCESS.
 *
 * Every call goes straight to the C operation of the same meaning; nothing
 * here adds behaviour of its own. Needs C++17, works without exceptions
 * and without RTTI. See man 3 DUV_Portable.hpp. */
#ifndef DUV_PORTABLE_HPP
#define DUV_PORTABLE_HPP

/* MSVC keeps __cplusplus at 199711L unless told otherwise; _MSVC_LANG is
 * the standard it compiles. */
#if !defined(__cplusplus) || (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "DUV_Portable.hpp needs C++17 or later (-std=c++17, /std:c++17); C programs include DUV_Portable.h"
#else /* the rest would only add errors of its own below C++17 */

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#include "DUV_Portable.h"

namespace duv {

/* ---- Codes ---------------------------------------------------------- */

/* The name of rc, as DUV_rc2str gives it; never null. */
inline const char* code_name(DUV_ReturnCode rc) noexcept {
    return DUV_rc2str(rc);
}

/* The category of the library's codes: name() is "DUV" and message(rc) the
 * code's name, "invalid return code" outside 0 to 27. */
class ErrorCategory final : public std::error_category {
public:
    constexpr ErrorCategory() noexcept = default;
    const char* name() const noexcept override { return "DUV"; }
    std::string message(int rc) const override { return DUV_rc2str(static_cast<DUV_ReturnCode>(rc)); }
};

inline const std::error_category& error_category() noexcept {
    static const ErrorCategory category;
    return category;
}

inline std::error_code make_error_code(DUV_ReturnCode rc) noexcept {
    return std::error_code(static_cast<int>(rc), error_category());
}

/* ---- Owning handles ------------------------------------------------- */

struct ListDeleter {
    void operator()(ArrayList* list) const noexcept { ArrayListDestroy(list); }
};
struct TableDeleter {
    void operator()(PHashTable* table) const noexcept { PHashTableDestroy(table); }
};
/* A logger is released through its own destroy slot. */
struct LoggerDeleter {
    void operator()(PLogger* logger) const noexcept { logger->destroy(logger); }
};
struct TimerDeleter {
    void operator()(PCPUTimer timer) const noexcept { PCPUTimerDestroy(timer); }
};

using List = std::unique_ptr<ArrayList, ListDeleter>;
using Table = std::unique_ptr<PHashTable, TableDeleter>;
using Logger = std::unique_ptr<PLogger, LoggerDeleter>;
using Timer = std::unique_ptr<std::remove_pointer_t<PCPUTimer>, TimerDeleter>;

/* Each create runs the C creating call and, on success only, hands the new
 * object to the handle, which destroys whatever it held before. On failure
 * the handle is left as it was and the code says why. */
[[nodiscard]] inline std::error_code create(List& list, uint32_t capacity = ARRAYLIST_DEFAULT_CAPACITY) noexcept {
    ArrayList* raw = nullptr;
    const DUV_ReturnCode rc = ArrayListCreateWithCapacity(&raw, capacity);
    if (rc == DUV_SUCCESS) list.reset(raw);
    return make_error_code(rc);
}

/* args NULL takes the defaults: 11 buckets, load factor 0.75, string keys. */
[[nodiscard]] inline std::error_code create(Table& table, const PHashTableArgs* args = nullptr,
                                            void* tag = nullptr) noexcept {
    PHashTable* raw = nullptr;
    const DUV_ReturnCode rc = PHashTableCreate(args, tag, &raw);
    if (rc == DUV_SUCCESS) table.reset(raw);
    return make_error_code(rc);
}

[[nodiscard]] inline std::error_code create(Timer& timer) noexcept {
    PCPUTimer raw = nullptr;
    const DUV_ReturnCode rc = PCPUTimerCreate(&raw);
    if (rc == DUV_SUCCESS) timer.reset(raw);
    return make_error_code(rc);
}

/* A file logger on file. On success the logger owns file and closes it when
 * it is destroyed (unless it is stderr or stdout); on failure file is still
 * the caller's. */
[[nodiscard]] inline std::error_code create_file_logger(Logger& logger, PFile* file) noexcept {
    PLogger* raw = nullptr;
    const DUV_ReturnCode rc = PLogCreateFileLogger(file, &raw);
    if (rc == DUV_SUCCESS) logger.reset(raw);
    return make_error_code(rc);
}

/* Installs the handle's logger with PLogInit. On success the log facility
 * owns it from then on (PLogShutdown destroys it) and the handle is left
 * empty; on failure the handle keeps it. An empty handle installs a file
 * logger on the standard error stream, as PLogInit does for NULL. */
[[nodiscard]] inline std::error_code install(Logger& logger, int32_t level) noexcept {
    const DUV_ReturnCode rc = PLogInit(logger.get(), level);
    if (rc == DUV_SUCCESS) (void)logger.release();
    return make_error_code(rc);
}

/* ---- Range-for over an array list ----------------------------------- */

/* The elements of a list in order of position, as T* (void* by default).
 * Every step goes through the list's entry points, so a list whose slots
 * hold other functions is walked through those. The size is read again at
 * each step: the body may append, and may remove elements at or after the
 * current position. */
template <class T = void>
class ListElements {
public:
    struct sentinel {};

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        iterator() noexcept = default;
        iterator(ArrayList* list, uint32_t index) noexcept : list_(list), index_(index) {}

        T* operator*() const noexcept {
            void* element = nullptr;
            (void)ArrayListGet(list_, index_, &element);
            return static_cast<T*>(element);
        }
        iterator& operator++() noexcept {
            ++index_;
            return *this;
        }
        void operator++(int) noexcept { ++index_; }
        uint32_t index() const noexcept { return index_; }

        friend bool operator==(const iterator& it, sentinel) noexcept { return it.done(); }
        friend bool operator!=(const iterator& it, sentinel) noexcept { return !it.done(); }
        friend bool operator==(sentinel, const iterator& it) noexcept { return it.done(); }
        friend bool operator!=(sentinel, const iterator& it) noexcept { return !it.done(); }

    private:
        bool done() const noexcept {
            uint32_t size = 0;
            (void)ArrayListGetSize(list_, &size);
            return index_ >= size;
        }

        ArrayList* list_ = nullptr;
        uint32_t index_ = 0;
    };

    explicit ListElements(ArrayList* list) noexcept : list_(list) {}
    iterator begin() const noexcept { return iterator(list_, 0); }
    sentinel end() const noexcept { return {}; }

private:
    ArrayList* list_;
};

template <class T = void>
ListElements<T> elements(ArrayList* list) noexcept {
    return ListElements<T>(list);
}
template <class T = void>
ListElements<T> elements(const List& list) noexcept {
    return ListElements<T>(list.get());
}

/* ---- Range-for over a hash table ------------------------------------ */

/* The entries of a table in iteration order (PHashTableEntryGetFirst, then
 * PHashTableEntryAdvance), as PHashTableEntry&. The following entry is
 * found before the body runs, so the body may remove the entry it is given
 * with PHashTableEntryRemove and may change its value; it must not remove
 * other entries or insert new keys. A null table is an empty range. */
class TableEntries {
public:
    struct sentinel {};

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = PHashTableEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = PHashTableEntry*;
        using reference = PHashTableEntry&;

        iterator() noexcept = default;
        explicit iterator(PHashTableEntry* first) noexcept : current_(first), next_(after(first)) {}

        PHashTableEntry& operator*() const noexcept { return *current_; }
        PHashTableEntry* operator->() const noexcept { return current_; }
        iterator& operator++() noexcept {
            current_ = next_;
            next_ = after(current_);
            return *this;
        }
        void operator++(int) noexcept { ++*this; }

        friend bool operator==(const iterator& it, sentinel) noexcept { return !it.current_; }
        friend bool operator!=(const iterator& it, sentinel) noexcept { return it.current_; }
        friend bool operator==(sentinel, const iterator& it) noexcept { return !it.current_; }
        friend bool operator!=(sentinel, const iterator& it) noexcept { return it.current_; }

    private:
        static PHashTableEntry* after(PHashTableEntry* entry) noexcept {
            if (entry) (void)PHashTableEntryAdvance(&entry);
            return entry;
        }

        PHashTableEntry* current_ = nullptr;
        PHashTableEntry* next_ = nullptr;
    };

    explicit TableEntries(PHashTable* table) noexcept : table_(table) {}
    iterator begin() const noexcept {
        PHashTableEntry* first = nullptr;
        (void)PHashTableEntryGetFirst(table_, &first);
        return iterator(first);
    }
    sentinel end() const noexcept { return {}; }

private:
    PHashTable* table_;
};

inline TableEntries entries(PHashTable* table) noexcept {
    return TableEntries(table);
}
inline TableEntries entries(const Table& table) noexcept {
    return TableEntries(table.get());
}

}  // namespace duv

/* A DUV_ReturnCode converts to std::error_code implicitly, and compares
 * with one: `std::error_code ec = PFileFlush(f); if (ec) ...`. */
namespace std {
template <>
struct is_error_code_enum<DUV_ReturnCode> : true_type {};
}  // namespace std

inline std::error_code make_error_code(DUV_ReturnCode rc) noexcept {
    return duv::make_error_code(rc);
}

#endif /* C++17 */
#endif

/* SPDX-License-Identifier: MIT */
/* Symbol visibility and compiler checks shared by every public header. */
#ifndef DUV_PORTABLE_EXPORT_H
#define DUV_PORTABLE_EXPORT_H

/* A Windows DLL names what it exports, and its callers reach those functions
 * through the import table; a caller linking the static library defines
 * DUV_PORTABLE_STATIC and calls them directly. */
#if defined(_WIN32)
#if defined(DUV_PORTABLE_STATIC)
#define DUV_API
#elif defined(DUV_PORTABLE_BUILDING)
#define DUV_API __declspec(dllexport)
#else
#define DUV_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define DUV_API __attribute__((visibility("default")))
#else
#define DUV_API
#endif

/* The library's formatting is C99's on every system (%zu, %lld, %a), and is
 * checked as such. On Windows GCC's plain printf means the legacy runtime's
 * notation, so it is told gnu_printf; clang refuses gnu_printf there and
 * checks printf in C99's notation on every target. */
#if defined(__clang__)
#define DUV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#elif defined(__GNUC__) && defined(_WIN32)
#define DUV_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__)
#define DUV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define DUV_PRINTF_FORMAT(fmt, first)
#endif

#ifdef __cplusplus
#define DUV_BEGIN_DECLS extern "C" {
#define DUV_END_DECLS }
#else
#define DUV_BEGIN_DECLS
#define DUV_END_DECLS
#endif

#endif

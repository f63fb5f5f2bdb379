/* SPDX-License-Identifier: MIT */
/* Symbol visibility and compiler checks shared by every public header. */
#ifndef DUV_EXPORT_H
#define DUV_EXPORT_H

/* A Windows DLL names what it exports, and its callers reach those functions
 * through the import table; a caller linking the static library defines
 * DUV_PORTABLE_STATIC and calls them directly. The library's formatting on
 * Windows is the C99 one of the compiler's runtime, checked as such. */
#if defined(_WIN32)
#if defined(DUV_PORTABLE_STATIC)
#define DUV_API
#elif defined(DUV_PORTABLE_BUILDING)
#define DUV_API __declspec(dllexport)
#else
#define DUV_API __declspec(dllimport)
#endif
#if defined(__GNUC__) || defined(__clang__)
#define DUV_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define DUV_PRINTF_FORMAT(fmt, first)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define DUV_API __attribute__((visibility("default")))
#define DUV_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define DUV_API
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

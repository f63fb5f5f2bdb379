/* Symbol visibility and compiler checks shared by every public header. */
#ifndef DUV_EXPORT_H
#define DUV_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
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

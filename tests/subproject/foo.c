/* SPDX-License-Identifier: MIT */
/* The enclosing project's own library. */
int foo(void);

int foo(void) {
    return 42;
}

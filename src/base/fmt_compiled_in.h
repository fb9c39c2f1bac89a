// fmt's implementation compiled into the program, as fmt's own library
// source does it, so that the program does not load libfmt: with the C++
// runtime linked in as well (CMakeLists.txt), a program loads no shared
// library but the C library (and curses, for the window). The window's
// start-up is measured against other full-screen programs; a script starts
// vornix-cli many times a run, and loading shared libraries is most of what
// a short command costs.
//
// Included once in a program, by its main.cc, and nowhere else: it defines
// fmt's functions.
#pragma once

#include <fmt/format-inl.h>
#include <fmt/format.h>

FMT_BEGIN_NAMESPACE
namespace detail {
template auto thousands_sep_impl<char>(locale_ref) -> thousands_sep_result<char>;
template auto decimal_point_impl<char>(locale_ref) -> char;
}  // namespace detail
FMT_END_NAMESPACE

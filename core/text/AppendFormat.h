#pragma once
// printf appended to a std::string without a length limit: long names and whole tables are never
// cut, as a fixed buffer would cut them.
#include <cstdarg>
#include <string>

void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same with the caller's argument list, which it leaves for the caller to end.
void AppendFormatV(std::string& out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

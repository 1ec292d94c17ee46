// Every figure is printed with the number of processors it was measured on.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

namespace {

const bool g_coresShown = [] {
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    return true;
}();

} // namespace

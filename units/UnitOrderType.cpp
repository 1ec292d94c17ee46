#include "units/UnitOrderType.h"

#include "units/OrderPrototypeList.h"

namespace {

// Counts every prototype ever made, so numbers stay unique for the life of the program.
int32_t g_lastOrderId = 0;

} // namespace

UnitOrderType::UnitOrderType() : id(++g_lastOrderId) {
    GetOrderPrototypeList().Append(this);
}

UnitOrderType::~UnitOrderType() {
    GetOrderPrototypeList().Remove(this);
}

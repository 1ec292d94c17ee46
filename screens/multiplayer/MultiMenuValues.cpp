#include "screens/multiplayer/MultiMenuValues.h"

MMultiMenuValues* GetMultiMenuValues() {
    return MMultiMenuValues::GetOrCreate();
}

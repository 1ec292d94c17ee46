#include "app/GameHelper.h"

cGameHelper* GetGameHelper() {
    return cGameHelper::GetOrCreate();
}

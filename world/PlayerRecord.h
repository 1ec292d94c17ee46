#pragma once
// The player record is the session's (net/PlayerRecord.h): the world keeps its slots of them.
#include "net/PlayerRecord.h"

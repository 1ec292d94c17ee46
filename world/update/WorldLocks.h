#pragma once
// The two locks of the world update, each a recursive lock held by a singleton created on first
// use: the world update lock guards the pending list of update nodes and every callback list; the
// step-ticker lock guards the list of step tickers. Neither is held while a pass runs.
#include "core/RecursiveLock.h"

cRecursiveLock& GetWorldUpdateLock();
cRecursiveLock& GetStepTickerLock();

#pragma once
// The three locks of the world update, each a recursive lock held by a singleton created on first
// use: the world update lock guards the pending list of update nodes and every callback list; the
// step-ticker lock guards the list of step tickers; the step-publisher lock guards the list of
// step publishers. None is held while a pass runs.
#include "core/RecursiveLock.h"

cRecursiveLock& GetWorldUpdateLock();
cRecursiveLock& GetStepTickerLock();
cRecursiveLock& GetStepPublisherLock();

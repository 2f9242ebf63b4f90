// The library's header under the name the first packages installed it as;
// new code includes <bigint/bigint.h>.
#include "bigint/bigint.h"

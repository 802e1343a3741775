#include "calculators/PowerSupply.h"

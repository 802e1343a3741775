#include "calculators/Regulator.h"

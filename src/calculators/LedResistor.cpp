#include "calculators/LedResistor.h"

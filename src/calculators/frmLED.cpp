#include "calculators/frmLED.h"

#include "calculators/frmPower.h"

#include "calculators/frmRegulator.h"

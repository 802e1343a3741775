#include "catalogue/frmResistors.h"

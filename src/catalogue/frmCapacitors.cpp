#include "catalogue/frmCapacitors.h"

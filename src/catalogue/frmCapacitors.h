// The frmCapacitors window (written next).
#pragma once

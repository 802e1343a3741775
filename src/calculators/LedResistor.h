// The LED load resistor calculation (written next).
#pragma once

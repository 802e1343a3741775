// Resistor colour bands (written next).
#pragma once

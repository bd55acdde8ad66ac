// The loopback and pseudo-terminal peers of the device tests serve the port tests as well.
#include "devices/device_test_support.cpp"

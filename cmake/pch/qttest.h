#pragma once

#include "qt.h"

#include <gtest/gtest.h>

#pragma once

#include <QString>

#include <optional>
#include <vector>

// A cell as the database gives it: its text, or absent for NULL.
using Cell = std::optional<QString>;
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;

/*
 * Compares the culture's symbols once, sparing each cell the string comparisons.
 */
#include "data/PlainNumber.h"

PlainNumber::Symbols PlainNumber::Of(const wr::Culture& culture) {
    return {culture.NegativeSign() == "-", culture.DecimalSeparator() == "."};
}

// PyDecimal against Python's decimal module (precision 28, half to even): reading, arithmetic, rounding, texts.
#include "core/engine/base/decimal.h"

#include "core/engine/base/json.h"
#include "core/engine/base/values.h"
#include "tests/support/engine_errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace pendrel {
namespace {

using Rounding = PyDecimal::Rounding;

PyDecimal dec(std::string_view text) {
  auto value = PyDecimal::fromText(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(PyDecimal());
}

TEST(PyDecimalTest, ReadsTextExactly) {
  struct Case {
    std::string_view text;
    std::string_view description;
    bool negative;
    std::int64_t exponent;
  };
  const Case cases[] = {
      {" 42 ", "42", false, 0},
      {"+.5", "0.5", false, -1},
      {"5.", "5", false, 0},
      {"1_000.50", "1000.50", false, -2},
      {"1e3", "1E+3", false, 3},
      {"1.5E-3", "0.0015", false, -4},
      {"-0", "-0", true, 0},
      {"0.000", "0.000", false, -3},
      {"-12.340e-2", "-0.12340", true, -5},
      {"1E+0", "1", false, 0},
      {"0e10", "0E+10", false, 10},
      {"000123.4500", "123.4500", false, -4},
      {"1_2_3.4_5e1_0", "1.2345E+12", false, 8},
      {" \t-7\n", "-7", true, 0},
      {"\xe2\x80\x83" "8\x1f", "8", false, 0},  // em space and a separator control
      {"12345678901234567890123456789012", "12345678901234567890123456789012", false, 0},
  };
  for (const auto& c : cases) {
    auto value = PyDecimal::fromText(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(value->description(), c.description) << c.text;
    EXPECT_EQ(value->negative, c.negative) << c.text;
    EXPECT_EQ(value->exponent, c.exponent) << c.text;
  }
  EXPECT_EQ(dec("1_000.50").coefficient, BigUInt(100050));
}

TEST(PyDecimalTest, RefusesTextThatIsNotANumber) {
  for (std::string_view text :
       {"", "  ", "+", "-", ".", "+.", "e5", "1e", "1e+", "1e-", "1__0", "_1", "1_", "1._5", "1e_5",
        "1.2.3", "1,5", "--5", "+-5", "1e+-5", "Infinity", "NaN", "inf", "0x10", "1 000",
        "\xd9\xa3",          // Arabic-Indic digit three
        "\xef\xbc\x91\xef\xbc\x92",  // full-width 12
        "1e1234567890123456789",     // 19-digit exponent
        "1e0000000000000000001"}) {
    EXPECT_FALSE(PyDecimal::fromText(text).has_value()) << text;
  }
}

TEST(PyDecimalTest, RefusesExponentsBeyondTheSafetyBound) {
  struct Case {
    std::string_view text;
    bool accepted;
  };
  const Case cases[] = {
      {"1e4096", true},     {"1e4097", false},   {"1e-4096", true},   {"1e-4097", false},
      {"0.1e-4095", true},  {"0.1e-4096", false}, {"10e4096", true}, {"1e999999999999999999", false},
      {"-1E-999999999999999999", false}, {"1.5e4097", true}, {"15e4096", true}, {"15e4097", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PyDecimal::fromText(c.text).has_value(), c.accepted) << c.text;
  EXPECT_EQ(dec("1e4096").plain().size(), 4097u);
  // The bound is on the value's exponent, so many fraction digits count too.
  EXPECT_FALSE(PyDecimal::fromText("0." + std::string(4096, '0') + "1").has_value());
  EXPECT_TRUE(PyDecimal::fromText("0." + std::string(4095, '0') + "1").has_value());
}

TEST(PyDecimalTest, RefusesTextsOfMoreSignificantDigitsThanTheBound) {
  const std::string most(PyDecimal::digitLimit, '9');
  struct Case {
    std::string text;
    bool accepted;
  };
  const Case cases[] = {
      {most, true},
      {most + "9", false},
      {"-" + most.substr(1) + "." + "9", true},
      {most.substr(1) + "." + "99", false},
      {"9_" + most, false},
      // Leading zeros write no digit of the coefficient; trailing ones do.
      {std::string(10000, '0') + most, true},
      {"0." + std::string(3000, '0') + most.substr(3000), true},
      {most + "0", false},
      {most + "e5", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PyDecimal::fromText(c.text).has_value(), c.accepted) << c.text.size();
    EXPECT_EQ(test::errorMessage([&] { PyDecimal::requireDigitLimit(c.text); }),
              c.accepted ? "" : "Use a number of at most 4,096 digits")
        << c.text.size();
  }
  // Where users type amounts, the bound is the message they see.
  const std::string huge(128000, '1');
  EXPECT_EQ(test::errorMessage([&] { Values::cents(huge); }), "Use a number of at most 4,096 digits");
  EXPECT_EQ(test::errorMessage([&] { Values::durationMillis("0." + huge); }), "Use a number of at most 4,096 digits");
}

// Work on long coefficients stays exact on the linear paths (shifts by powers of ten).
TEST(PyDecimalTest, LongCoefficientsRoundAndCompareExactly) {
  const std::string most(PyDecimal::digitLimit, '9');
  const PyDecimal largest = dec(most);
  EXPECT_EQ((largest * PyDecimal(100)).description(), "1.000000000000000000000000000E+4098");
  EXPECT_EQ(dec("0." + std::string(4095, '4') + "5").rescaled(-2).plain(), "0.44");
  EXPECT_EQ(dec("0." + std::string(4095, '5') + "1").rescaled(-1).plain(), "0.6");
  EXPECT_LT(dec(most.substr(1) + "8"), largest);
  EXPECT_EQ(dec("1" + std::string(4095, '0')).truncated(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(dec("0." + most).roundedHalfUp(), 1);
  EXPECT_EQ((PyDecimal(1) / dec(most)).description(), "1.000000000000000000000000000E-4096");
}

TEST(PyDecimalTest, ArithmeticMatchesPythonDecimal) {
  struct Case {
    std::string_view a;
    char op;
    std::string_view b;
    std::string_view result;
  };
  const Case cases[] = {
      {"0.1", '+', "0.2", "0.3"},
      {"1.10", '+', "2.205", "3.305"},
      {"1.00", '-', "1", "0.00"},
      {"-5", '+', "5", "0"},
      {"-0", '+', "-0", "-0"},
      {"5", '-', "5.00", "0.00"},
      {"5", '+', "0.00", "5.00"},
      {"1", '+', "1E-40", "1.000000000000000000000000000"},
      {"9999999999999999999999999999", '+', "1", "1.000000000000000000000000000E+28"},
      {"-0", '+', "0", "0"},
      {"0.00", '+', "-0", "0.00"},
      {"0E+5", '+', "-7", "-7"},
      {"-7", '+', "0E-50", "-7.000000000000000000000000000"},
      {"123.456", '-', "123.456", "0.000"},
      {"-2.5", '-', "-2.5", "0.0"},
      {"-1.5", '+', "0.25", "-1.25"},
      {"1E+30", '+', "1", "1.000000000000000000000000000E+30"},
      {"1E+27", '+', "0.5", "1000000000000000000000000000"},
      {"1E+28", '+', "0.5", "1.000000000000000000000000000E+28"},
      {"1E+28", '+', "1.5", "1.000000000000000000000000000E+28"},
      {"12345678901234567890.123456789", '+', "0.000000001", "12345678901234567890.12345679"},
      {"99999999999999999999999999995", '+', "0", "1.000000000000000000000000000E+29"},
      {"-99999999999999999999999999985", '-', "0", "-9.999999999999999999999999998E+28"},
      {"0.3333333333333333333333333333", '*', "3", "0.9999999999999999999999999999"},
      {"1.5", '*', "1.5", "2.25"},
      {"-0", '*', "5", "-0"},
      {"-2", '*', "-3.0", "6.0"},
      {"0", '*', "-1E+5", "-0E+5"},
      {"1234567890123", '*', "0.000003", "3703703.670369"},
      {"1000000", '*', "0.0000025", "2.5000000"},
      {"99999999999", '*', "99999999999", "9999999999800000000001"},
      {"123456789012345678901234567890", '*', "1", "1.234567890123456789012345679E+29"},
      {"4294967296", '*', "4294967296", "18446744073709551616"},
      {"18446744073709551615", '*', "18446744073709551615", "3.402823669209384634264811193E+38"},
      {"1.000000000000000000000000001", '*', "1.000000000000000000000000001", "1.000000000000000000000000002"},
      {"0.05", '*', "0.05", "0.0025"},
      {"1", '/', "3", "0.3333333333333333333333333333"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"1", '/', "8", "0.125"},
      {"10", '/', "4", "2.5"},
      {"100", '/', "4", "25"},
      {"100", '/', "0.5", "2.0E+2"},
      {"6", '/', "3", "2"},
      {"1.00", '/', "3", "0.3333333333333333333333333333"},
      {"-1", '/', "7", "-0.1428571428571428571428571429"},
      {"0", '/', "5", "0"},
      {"-0.00", '/', "7", "-0.00"},
      {"0", '/', "-0.1", "-0E+1"},
      {"12345678901234567890", '/', "1234567890123", "10000000.00000369999093330129"},
      {"1", '/', "1234567890123456789012345", "8.100000072900000663390010491E-25"},
      {"987654321987654321987654321", '/', "123456789123456789", "8000000072.900000671390006102"},
      {"5", '/', "2", "2.5"},
      {"1E+10", '/', "1E-10", "1E+20"},
      {"123.456", '/', "0.001", "123456"},
      {"22", '/', "7", "3.142857142857142857142857143"},
      {"3", '/', "0.7", "4.285714285714285714285714286"},
      {"7.00", '/', "2", "3.50"},
      {"1", '/', "32", "0.03125"},
      {"2", '/', "0.00000003", "66666666.66666666666666666667"},
      {"12", '/', "4.0", "3"},
      {"0.00012", '/', "12", "0.00001"},
      {"1000000000000000000000000000000", '/', "3", "3.333333333333333333333333333E+29"},
      {"1E-40", '/', "3", "3.333333333333333333333333333E-41"},
      {"9", '/', "3E+5", "0.00003"},
      {"1234567890123456789012345678901234567890", '/', "9876543210987654321", "124999998860937500015.4882812"},
      {"500000000000000000000000000015", '/', "1", "5.000000000000000000000000000E+29"},
      {"1.99999999999999999999999999995", '/', "1", "2.000000000000000000000000000"},
      {"3.1415926535897932384626433832795", '/', "2.7182818284590452353602874713527",
       "1.155727349790921717910093183"},
      // Quotients whose cut digits look like a tie unless the inexact remainder is kept.
      {"164", '/', "542", "0.3025830258302583025830258303"},
      {"9187649", '/', "938", "9794.934968017057569296375267"},
      {"3927", '/', "55185", "0.07116064147866268007610763795"},
  };
  for (const auto& c : cases) {
    const PyDecimal a = dec(c.a), b = dec(c.b);
    PyDecimal result;
    switch (c.op) {
      case '+': result = a + b; break;
      case '-': result = a - b; break;
      case '*': result = a * b; break;
      default: result = a / b; break;
    }
    EXPECT_EQ(result.description(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

TEST(PyDecimalTest, PlusEqualsAccumulatesLikePlus) {
  PyDecimal total;
  for (std::string_view amount : {"0.10", "0.20", "-0.05", "19.99", "1E+1"}) total += dec(amount);
  EXPECT_EQ(total.description(), "30.24");
}

TEST(PyDecimalTest, ComparesNumericValues) {
  struct Case {
    std::string_view a, b;
    int order;
  };
  const Case cases[] = {
      {"1.5", "1.50", 0},
      {"0", "-0", 0},
      {"0.00", "0E+5", 0},
      {"-0.1", "0", -1},
      {"0", "0.1", -1},
      {"-0.1", "0.1", -1},
      {"-2", "-10", 1},
      {"100", "1E+2", 0},
      {"1E+2", "99.99", 1},
      {"-1E+2", "-99.99", -1},
      {"0.001", "0.0009999", 1},
      {"123456789012345678901234567890", "123456789012345678901234567891", -1},
      {"-5", "0E-3", -1},
  };
  for (const auto& c : cases) {
    const PyDecimal a = dec(c.a), b = dec(c.b);
    EXPECT_EQ(a == b, c.order == 0) << c.a << " == " << c.b;
    EXPECT_EQ(a < b, c.order < 0) << c.a << " < " << c.b;
    EXPECT_EQ(a > b, c.order > 0) << c.a << " > " << c.b;
    EXPECT_EQ(b < a, c.order > 0) << c.b << " < " << c.a;
  }
}

TEST(PyDecimalTest, RescalesWithEachRoundingMode) {
  struct Case {
    std::string_view value;
    std::int64_t exponent;
    std::string_view halfEven, halfUp, down;
  };
  const Case cases[] = {
      {"2.675", -2, "2.68", "2.68", "2.67"},
      {"2.665", -2, "2.66", "2.67", "2.66"},
      {"2.5", 0, "2", "3", "2"},
      {"3.5", 0, "4", "4", "3"},
      {"-2.5", 0, "-2", "-3", "-2"},
      {"0.005", -2, "0.00", "0.01", "0.00"},
      {"0.015", -2, "0.02", "0.02", "0.01"},
      {"-0.001", -2, "-0.00", "-0.00", "-0.00"},
      {"1.23456", -4, "1.2346", "1.2346", "1.2345"},
      {"-7.99", 0, "-8", "-8", "-7"},
      {"123", -2, "123.00", "123.00", "123.00"},
      {"0", -2, "0.00", "0.00", "0.00"},
      {"-0E+3", -1, "-0.0", "-0.0", "-0.0"},
      {"1E+5", 2, "1.000E+5", "1.000E+5", "1.000E+5"},
      {"149", 2, "1E+2", "1E+2", "1E+2"},
      {"150", 2, "2E+2", "2E+2", "1E+2"},
      {"250", 2, "2E+2", "3E+2", "2E+2"},
      {"-250", 2, "-2E+2", "-3E+2", "-2E+2"},
      {"0.0000001", -2, "0.00", "0.00", "0.00"},
      {"0.5", 0, "0", "1", "0"},
      {"0.49999", 0, "0", "0", "0"},
      {"999.995", -2, "1000.00", "1000.00", "999.99"},
      {"12.3", 3, "0E+3", "0E+3", "0E+3"},
  };
  for (const auto& c : cases) {
    const PyDecimal value = dec(c.value);
    EXPECT_EQ(value.rescaled(c.exponent).description(), c.halfEven) << c.value;
    EXPECT_EQ(value.quantized(c.exponent, Rounding::halfEven).description(), c.halfEven) << c.value;
    EXPECT_EQ(value.quantized(c.exponent, Rounding::halfUp).description(), c.halfUp) << c.value;
    EXPECT_EQ(value.rescaled(c.exponent, Rounding::down).description(), c.down) << c.value;
  }
  // Exact: rescaling keeps every digit it is asked for, past the precision.
  EXPECT_EQ(dec("1E+30").quantized(-2).plain(), "1000000000000000000000000000000.00");
}

TEST(PyDecimalTest, FixedRoundsToPrecisionAndNormalizedStripsZeros) {
  struct Case {
    std::string_view value, fixed, normalized;
  };
  const Case cases[] = {
      {"123.4500", "123.4500", "123.45"},
      {"100", "100", "1E+2"},
      {"-0.00", "-0.00", "-0"},
      {"0E+5", "0E+5", "0"},
      {"1234567890123456789012345678901", "1.234567890123456789012345679E+30", "1.234567890123456789012345679E+30"},
      {"-99999999999999999999999999995", "-1.000000000000000000000000000E+29", "-1E+29"},
      {"0.12345678901234567890123456785", "0.1234567890123456789012345678", "0.1234567890123456789012345678"},
      {"1.5", "1.5", "1.5"},
      {"-120E-3", "-0.120", "-0.12"},
      {"10000000000000000000000000000000E-2", "1.000000000000000000000000000E+29", "1E+29"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dec(c.value).fixed().description(), c.fixed) << c.value;
    EXPECT_EQ(dec(c.value).normalized().description(), c.normalized) << c.value;
  }
}

TEST(PyDecimalTest, WritesScientificAndFixedPointTexts) {
  struct Case {
    bool negative;
    std::string_view coefficient;
    std::int64_t exponent;
    std::string_view description, plain, twoPlaces, noPlaces;
  };
  const Case cases[] = {
      {false, "1", 3, "1E+3", "1000", "1000.00", "1000"},
      {false, "123", 2, "1.23E+4", "12300", "12300.00", "12300"},
      {false, "1", -6, "0.000001", "0.000001", "0.00", "0"},
      {false, "1", -7, "1E-7", "0.0000001", "0.00", "0"},
      {false, "1234", -10, "1.234E-7", "0.0000001234", "0.00", "0"},
      {false, "0", 5, "0E+5", "0", "0.00", "0"},
      {false, "0", -2, "0.00", "0.00", "0.00", "0"},
      {false, "100050", -2, "1000.50", "1000.50", "1000.50", "1000"},
      {true, "15", -4, "-0.0015", "-0.0015", "-0.00", "-0"},
      {true, "0", 0, "-0", "-0", "-0.00", "-0"},
      {false, "10", -7, "0.0000010", "0.0000010", "0.00", "0"},
      {false, "1", -5, "0.00001", "0.00001", "0.00", "0"},
      {false, "12345", -3, "12.345", "12.345", "12.34", "12"},
      {false, "12345", -5, "0.12345", "0.12345", "0.12", "0"},
      {true, "12345", -10, "-0.0000012345", "-0.0000012345", "-0.00", "-0"},
      {false, "0", -8, "0E-8", "0.00000000", "0.00", "0"},
      {true, "0", -8, "-0E-8", "-0.00000000", "-0.00", "-0"},
      {false, "5", 0, "5", "5", "5.00", "5"},
      {false, "120", 1, "1.20E+3", "1200", "1200.00", "1200"},
  };
  for (const auto& c : cases) {
    const PyDecimal value(c.negative, *BigUInt::fromDigits(c.coefficient), c.exponent);
    EXPECT_EQ(value.description(), c.description) << c.coefficient << "E" << c.exponent;
    EXPECT_EQ(value.plain(), c.plain) << c.coefficient << "E" << c.exponent;
    EXPECT_EQ(value.fixedText(2), c.twoPlaces) << c.coefficient << "E" << c.exponent;
    EXPECT_EQ(value.fixedText(0), c.noPlaces) << c.coefficient << "E" << c.exponent;
  }
  struct Rounded {
    std::string_view value;
    int places;
    std::string_view text;
  };
  const Rounded rounded[] = {
      {"2.675", 2, "2.68"}, {"2.665", 2, "2.66"}, {"2.5", 0, "2"},       {"3.5", 0, "4"},
      {"0.005", 2, "0.00"}, {"0.015", 2, "0.02"}, {"-0.001", 2, "-0.00"}, {"0.5", 4, "0.5000"},
  };
  for (const auto& r : rounded) EXPECT_EQ(dec(r.value).fixedText(r.places), r.text) << r.value;
}

TEST(PyDecimalTest, DoublesEnterWithTheirExactBinaryValue) {
  struct Case {
    double value;
    std::string_view description;
  };
  const Case cases[] = {
      {0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {0.5, "0.5"},
      {1e20, "100000000000000000000"},
      {-0.0, "-0"},
      {0.0, "0"},
      {-2.75, "-2.75"},
      {3.0, "3"},
      {123456.789, "123456.789000000004307366907596588134765625"},
      {-1e-7, "-9.99999999999999954748111825886258685613938723690807819366455078125E-8"},
      {9007199254740994.0, "9007199254740994"},
  };
  for (const auto& c : cases) {
    auto value = PyDecimal::exactly(c.value);
    ASSERT_TRUE(value.has_value()) << c.value;
    EXPECT_EQ(value->description(), c.description) << c.value;
  }
  struct Extreme {
    double value;
    std::size_t digits;
    std::int64_t exponent;
    std::string_view head, tail;
  };
  const Extreme extremes[] = {
      {5e-324, 751, -1074, "49406564584124654417", "19718265533447265625"},  // smallest subnormal
      {2.2250738585072014e-308, 715, -1022, "22250738585072013830", "10924625396728515625"},
      {1.7976931348623157e308, 309, 0, "17976931348623157081", "50404026184124858368"},
  };
  for (const auto& e : extremes) {
    auto value = PyDecimal::exactly(e.value);
    ASSERT_TRUE(value.has_value()) << e.value;
    const std::string digits = value->coefficient.description();
    EXPECT_EQ(digits.size(), e.digits) << e.value;
    EXPECT_EQ(value->exponent, e.exponent) << e.value;
    EXPECT_EQ(digits.substr(0, 20), e.head) << e.value;
    EXPECT_EQ(digits.substr(digits.size() - 20), e.tail) << e.value;
  }
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(PyDecimal::exactly(bad).has_value()) << bad;
  }
}

TEST(PyDecimalTest, ReadsJSONNumbersAndStrings) {
  struct Case {
    JSON json;
    std::optional<std::string_view> description;
  };
  const Case cases[] = {
      {JSON(42), "42"},
      {JSON(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {JSON(0.1), "0.1000000000000000055511151231257827021181583404541015625"},
      {JSON(-0.0), "-0"},
      {JSON("0.1"), "0.1"},
      {JSON(" 1_000.50 "), "1000.50"},
      {JSON("abc"), std::nullopt},
      {JSON::decimal("1.50"), std::nullopt},
      {JSON(true), std::nullopt},
      {JSON(), std::nullopt},
      {JSON::array({JSON(1)}), std::nullopt},
      {JSON::object({{"value", JSON(1)}}), std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = PyDecimal::fromJSON(c.json);
    EXPECT_EQ(value.has_value(), c.description.has_value()) << c.json.pythonText(std::nullopt);
    if (value && c.description) {
      EXPECT_EQ(value->description(), *c.description);
    }
  }
}

TEST(PyDecimalTest, IntegersKeepEveryValue) {
  struct Case {
    std::int64_t value;
    std::string_view description;
  };
  const Case cases[] = {
      {0, "0"},
      {-1, "-1"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(PyDecimal(c.value).description(), c.description) << c.value;
  EXPECT_EQ(PyDecimal::zero().description(), "0");
  EXPECT_EQ(PyDecimal::one().description(), "1");
}

TEST(PyDecimalTest, ConvertsToSaturatedIntegers) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::string_view value;
    std::int64_t truncated, roundedHalfUp;
  };
  const Case cases[] = {
      {"-7.9", -7, -8},
      {"7.9", 7, 8},
      {"2.5", 2, 3},
      {"-2.5", -2, -3},
      {"3.5", 3, 4},
      {"0.5", 0, 1},
      {"-0.5", 0, -1},
      {"0.49", 0, 0},
      {"1E+3", 1000, 1000},
      {"-1E+3", -1000, -1000},
      {"0E+7", 0, 0},
      {"-0.00", 0, 0},
      {"9223372036854775807", max, max},
      {"9223372036854775808", max, max},
      {"-9223372036854775808", -max, -max},
      {"1E+19", max, max},
      {"-1E+40", -max, -max},
      {"12345678901234567890123.5", max, max},
      {"9223372036854775807.5", max, max},
      {"1E-100", 0, 0},
      {"-0.999", 0, -1},
      {"1E+4096", max, max},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dec(c.value).truncated(), c.truncated) << c.value;
    EXPECT_EQ(dec(c.value).roundedHalfUp(), c.roundedHalfUp) << c.value;
  }
}

TEST(PyDecimalTest, MoneyHoursAndCentsTexts) {
  struct Money {
    std::int64_t cents;
    std::string_view text;
  };
  const Money money[] = {
      {12345, "123.45"}, {-5, "-0.05"},  {0, "0.00"},   {5, "0.05"},      {1234, "12.34"},
      {-1234, "-12.34"}, {100, "1.00"},  {-100, "-1.00"}, {1, "0.01"},     {99, "0.99"},
      {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
  };
  for (const auto& m : money) EXPECT_EQ(PyDecimal::money(m.cents), m.text) << m.cents;

  struct Hours {
    std::int64_t millis;
    std::string_view text;
  };
  const Hours hours[] = {
      {5400000, "1.5000"}, {1000, "0.0003"},      {180, "0.0000"},     {540, "0.0002"},
      {1800000, "0.5000"}, {0, "0.0000"},         {3600000, "1.0000"}, {1, "0.0000"},
      {-180, "-0.0000"},   {-540, "-0.0002"},     {17999, "0.0050"},   {18000, "0.0050"},
      {86400000, "24.0000"}, {123456789, "34.2936"},
      {std::numeric_limits<std::int64_t>::max(), "2562047788015.2155"},
  };
  for (const auto& h : hours) EXPECT_EQ(PyDecimal::hours(h.millis), h.text) << h.millis;

  struct Cents {
    std::string_view cents, text;
  };
  const Cents cents[] = {
      {"1234.5", "12.35"}, {"-0.5", "-0.01"}, {"0.4", "0.00"},   {"0.5", "0.01"},
      {"-1234.5", "-12.35"}, {"12", "0.12"},  {"0", "0.00"},     {"-0.4", "0.00"},
      {"99.49999", "0.99"}, {"1E+3", "10.00"}, {"-0.00", "0.00"},
  };
  for (const auto& c : cents) EXPECT_EQ(PyDecimal::centsText(dec(c.cents)), c.text) << c.cents;
}

// hours and roundedHalfUp take integer paths; the decimal arithmetic they
// stand for is the reference, over the edges (ties at the fourth place or at
// the half, zero, both signs, the 64-bit ends) and many random values.
TEST(PyDecimalTest, IntegerPathsMatchTheDecimalArithmetic) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  const auto decimalHours = [](std::int64_t millis) {
    return (PyDecimal(millis) / PyDecimal(3600000)).fixedText(4);
  };
  const auto decimalRounded = [](const PyDecimal& value) { return value.rescaled(0, Rounding::halfUp).truncated(); };

  std::vector<std::int64_t> millis = {0, 1, -1, 179, 180, 181, 539, 540, 541, 900, -900, 1260, -1260, 17999, 18000,
                                      3599999, 3600000, 3600180, 3600540, max, max - 180, min, min + 1, -3600000};
  std::vector<PyDecimal> values = {dec("0.5"),  dec("-0.5"), dec("1.5"), dec("2.5"),  dec("0.49999999999999999999"),
                                   dec("1844674407370955161.5"), dec("18446744073709551615E-19"),
                                   dec("9223372036854775807.4"), dec("-9223372036854775808.6"), dec("5E-20"),
                                   dec("-0.000"), dec("999999999999999999.5")};
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t bits = next();
    // Small, hour-sized and full-width values, both signs.
    const std::uint64_t magnitude = i % 3 == 0 ? bits % 100000 : i % 3 == 1 ? bits % 100000000000 : bits >> 1;
    millis.push_back(i % 2 == 0 ? static_cast<std::int64_t>(magnitude) : -static_cast<std::int64_t>(magnitude));
    const std::int64_t exponent = -static_cast<std::int64_t>(next() % 22);
    values.emplace_back(i % 2 == 1, BigUInt(i % 5 == 0 ? next() : next() % 1000000000), exponent);
  }
  for (const std::int64_t m : millis) EXPECT_EQ(PyDecimal::hours(m), decimalHours(m)) << m;
  for (const PyDecimal& value : values) {
    EXPECT_EQ(value.roundedHalfUp(), decimalRounded(value)) << value.description();
    EXPECT_EQ(PyDecimal::centsText(value), PyDecimal::money(decimalRounded(value))) << value.description();
  }
}

TEST(PyDecimalTest, TokenPricesMultiplyWithoutOverflow) {
  // Token counts near the 64-bit limit times per-token prices: the product
  // passes 2^64 and must come out exact before rounding to 28 digits.
  EXPECT_EQ((PyDecimal(std::numeric_limits<std::int64_t>::max()) * dec("0.000015")).description(),
            "138350580552821.637105");
  EXPECT_EQ((PyDecimal(4000000000) * dec("4294967.297")).description(), "17179869188000000.000");
  EXPECT_EQ((dec("18446744073709551615") * dec("18446744073709551615") * dec("1E-30")).description(),
            "340282366.9209384634264811193");
}

TEST(PyDecimalTest, ZeroDivisorIsACallerError) {
  EXPECT_THROW(dec("1") / dec("0.00"), std::domain_error);
  EXPECT_THROW(dec("0") / dec("-0"), std::domain_error);
}

}  // namespace
}  // namespace pendrel

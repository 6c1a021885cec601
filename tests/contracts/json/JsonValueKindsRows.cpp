// The data tables of JsonValueKindsTest, kept apart from the test class so that moc never
// has to read the JSON literals.

#include "contracts/json/JsonValueKindsRows.h"

#include <QTest>

namespace {

// The values must follow the column order of AddColumns. Input stays raw bytes so that a row can
// hold broken UTF-8, but a literal converted to QByteArray ends at its first zero byte, so no row
// can contain one.
void AddRow(const char* name, const char* kind, QByteArray input, QByteArray expected) {
    QTest::newRow(name) << QString::fromLatin1(kind) << input << expected;
}

// Qt Test needs the columns before the first row, so both table functions call this first.
void AddColumns() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
}

} // namespace

// The expected column is the text written for the value that was read. Where it differs from the
// input, the row records a normal form: 1E21 is accepted but comes out as 1e+21.
void AddRoundTripRows() {
    AddColumns();
    AddRow("bool", "bool", "true", "true");
    AddRow("bytes", "bytes", R"("AAEC/w==")", R"("AAEC/w==")");
    AddRow("bytes one padding", "bytes", R"("AAE=")", R"("AAE=")");
    // An empty byte array and a null one are different values and each keeps its own spelling.
    AddRow("bytes empty", "bytes", R"("")", R"("")");
    AddRow("bytes null", "bytes", "null", "null");
    AddRow("double shortest", "double", "0.1", "0.1");
    AddRow("double exponent", "double", "1E21", "1e+21");
    AddRow("double negative zero", "double", "-0.0", "-0");
    // The integer spelling must keep its sign when read as a double; the same text read as an int
    // further down gives 0, since integers have no negative zero.
    AddRow("double negative zero, integer form", "double", "-0", "-0");
    AddRow("double? negative zero", "double?", "-0", "-0");
    AddRow("double negative zero in a string", "double", R"("-0")", "-0");
    AddRow("double whole", "double", "3", "3");
    AddRow("double from string", "double", R"("-2.5e3")", "-2500");
    AddRow("double? null", "double?", "null", "null");
    // These are the limits of a signed 32-bit integer; the failure table holds the value one above
    // the maximum.
    AddRow("int max", "int", "2147483647", "2147483647");
    AddRow("int min", "int", "-2147483648", "-2147483648");
    AddRow("int negative zero", "int", "-0", "0");
    AddRow("int from string", "int", R"("-17")", "-17");
    // A leading plus is not allowed in a bare JSON number, but it is accepted inside a string.
    AddRow("int from string with plus", "int", R"("+17")", "17");
    AddRow("int? null", "int?", "null", "null");
    AddRow("int? value", "int?", "5", "5");
    // This is 2^53 + 1, which a double cannot hold: going through one would give 9007199254740992.
    AddRow("long beyond 2^53", "long", "9007199254740993", "9007199254740993");
    AddRow("long min", "long", "-9223372036854775808", "-9223372036854775808");
    AddRow("long? from string", "long?", R"("42")", "42");
    AddRow("date with offset", "date", R"("2024-05-06T07:08:09+09:00")",
           R"("2024-05-06T07:08:09+09:00")");
    // Z is accepted for UTC but always written as +00:00.
    AddRow("date Z", "date", R"("2024-05-06T07:08:09Z")", R"("2024-05-06T07:08:09+00:00")");
    AddRow("date fraction trimmed", "date", R"("2024-05-06T07:08:09.120-03:30")",
           R"("2024-05-06T07:08:09.12-03:30")");
    AddRow("date half second", "date", R"("2024-05-06T07:08:09.5+00:00")",
           R"("2024-05-06T07:08:09.5+00:00")");
    // QDateTime holds milliseconds, so seven fraction digits come back as three.
    AddRow("date long fraction cut to ms", "date", R"("2024-05-06T07:08:09.1234567+01:00")",
           R"("2024-05-06T07:08:09.123+01:00")");
    // Seconds may be left out, as may the minutes of an offset in the next row; both are written
    // in full as zeros.
    AddRow("date without seconds", "date", R"("2024-05-06T07:08+02:00")",
           R"("2024-05-06T07:08:00+02:00")");
    AddRow("date hour offset", "date", R"("2024-05-06T07:08:09-05")",
           R"("2024-05-06T07:08:09-05:00")");
    AddRow("date year one", "date", R"("0001-01-01T00:00:00+00:00")",
           R"("0001-01-01T00:00:00+00:00")");
    AddRow("date? null", "date?", "null", "null");
    AddRow("text escapes", "text", R"("a\"b\\c\/d\n\t\u0001")", R"("a\u0022b\\c/d\n\t\u0001")");
    AddRow("text html", "text", R"("<a href='x'>&+`</a>")",
           R"("\u003Ca href=\u0027x\u0027\u003E\u0026\u002B\u0060\u003C/a\u003E")");
    AddRow("text korean", "text", "\"\xEC\x84\x9C\xEC\x9A\xB8\"", R"("\uC11C\uC6B8")");
    AddRow("text astral", "text", "\"\xF0\x9F\x98\x80\"", R"("\uD83D\uDE00")");
    // Characters of one, two, three and four UTF-8 bytes stand side by side, so the conversion
    // must keep its place as the width changes.
    AddRow("text mixed widths", "text",
           "\"caf\xC3\xA9 \xEC\x84\x9C\xEC\x9A\xB8 \xF0\x9F\x98\x80 na\xC3\xAFve \xC3\x9F\"",
           R"("caf\u00E9 \uC11C\uC6B8 \uD83D\uDE00 na\u00EFve \u00DF")");
    // The literal is split because the letter a is a hex digit and would otherwise be taken into
    // the escape \xBF. Inside a string the mark is content and stays, unlike at the start of the
    // input.
    AddRow("text leading FEFF kept", "text",
           "\"\xEF\xBB\xBF"
           "a\"",
           R"("\uFEFFa")");
    AddRow("text lone high surrogate", "text", R"("a\ud83d")", R"("a\uFFFD")");
    AddRow("text lone low surrogate", "text", R"("\ude00b")", R"("\uFFFDb")");
    // Halves in the wrong order do not form a pair, so each is replaced separately.
    AddRow("text reversed pair", "text", R"("\ude00\ud83d")", R"("\uFFFD\uFFFD")");
    // Only the first half is replaced; it must not swallow the second, which belongs to a complete
    // pair.
    AddRow("text high surrogate before a pair", "text", R"("\ud83d\ud83d\ude00")",
           R"("\uFFFD\uD83D\uDE00")");
    AddRow("text escaped backslash before u", "text", R"("\\ud83d")", R"("\\ud83d")");
    AddRow("text empty", "text", R"("")", R"("")");
    AddRow("text null", "text", "null", "null");
    AddRow("kind by name", "kind", R"("Confirmed")", R"("Confirmed")");
    // Names match in any case but are written in their declared spelling.
    AddRow("kind name any case", "kind", R"("pROVISIONAL")", R"("Provisional")");
    AddRow("kind by number", "kind", "1", R"("Confirmed")");
    // A number without a name is kept and written as a number, whereas an unknown name is an error
    // in the failure table.
    AddRow("kind without name", "kind", "7", "7");
    AddRow("kind number in string", "kind", R"("-3")", "-3");
    AddRow("category by name", "category", R"("restaurant")", R"("Restaurant")");
    AddRow("category without name", "category", "11", "11");
    AddRow("text array", "textArray", R"(["a",null,""])", R"(["a",null,""])");
    AddRow("text array empty", "textArray", "[]", "[]");
    AddRow("text array null", "textArray", "null", "null");
    AddRow("text list", "textList", R"(["x","y"])", R"(["x","y"])");
    AddRow("record list with null", "pairs", R"([{"ID":"1","Name":"a"},null])",
           R"([{"id":"1","name":"a"},null])");
    // Members are found by name whatever their order or case. The third record has no id and the
    // fourth no name, so null is written for each, and the unknown x is dropped.
    AddRow(
        "record list keys in changing order", "pairs",
        R"([{"id":"1","name":"a"},{"NAME":"b","Id":"2"},{"name":"c"},{"x":1,"id":"4"}])",
        R"([{"id":"1","name":"a"},{"id":"2","name":"b"},{"id":null,"name":"c"},{"id":"4","name":null}])");
    // Null cells, empty rows and null rows stay distinct, and spans missing from the input are
    // written as 0.
    AddRow("list of lists", "cellRows", R"([[{"text":"a"},null],[],null])",
           R"([[{"text":"a","columnSpan":0,"rowSpan":0},null],[],null])");
    // Map keys are data and keep their case, unlike record member names.
    AddRow("int map keys unchanged", "intMap", R"({"B Key":1,"a":0})", R"({"B Key":1,"a":0})");
    AddRow("int map number in string", "intMap", R"({"a":"3"})", R"({"a":3})");
    // With a repeated key the last value wins: a is first 1 and ends as 3.
    AddRow("int map repeated key", "intMap", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})");
    AddRow("map key leading FEFF kept", "intMap", "{\"\xEF\xBB\xBF\xEF\xBB\xBF\":1}",
           R"({"\uFEFF\uFEFF":1})");
    AddRow("int map empty", "intMap", "{}", "{}");
    // The key is unescaped on reading and escaped again on writing, the same as a value.
    AddRow("text map null value", "textMap", R"({"X-Trace":null,"\u003C":"<"})",
           R"({"X-Trace":null,"\u003C":"\u003C"})");
    // A mark before the document is skipped and not written back.
    AddRow("leading byte order mark", "int", "\xEF\xBB\xBF 5", "5");
}

// The expected column holds the message, and for a value inside a container also the path to it.
void AddReadFailuresRows() {
    AddColumns();
    AddRow("bool from string", "bool", R"("true")", "error: expected true or false, got a string");
    AddRow("bool null", "bool", "null", "error: expected true or false, got null");
    AddRow("int too large", "int", "2147483648", "error: the number is out of range");
    // The spelling decides, not the value: 1.0 and 1e2 are whole numbers but still refused.
    AddRow("int fraction", "int", "1.0",
           "error: expected an integer, got a number with a fraction or exponent");
    AddRow("int exponent", "int", "1e2",
           "error: expected an integer, got a number with a fraction or exponent");
    // Null needs a kind that allows it, such as int?; plain int, bool and date refuse it, while
    // text and bytes accept it.
    AddRow("int null", "int", "null", "error: expected an integer, got null");
    AddRow("int string not a number", "int", R"("12a")",
           "error: expected an integer, got a string that holds none");
    // Numbers in strings are not trimmed, so one blank makes the string invalid.
    AddRow("int string with blank", "int", R"(" 12")",
           "error: expected an integer, got a string that holds none");
    AddRow("int string fraction", "int", R"("1.5")",
           "error: expected an integer, got a string that holds none");
    // This is 2^63, one above the largest signed 64-bit value.
    AddRow("long too large", "long", "9223372036854775808", "error: the number is out of range");
    AddRow("long? object", "long?", "{}", "error: expected an integer, got an object");
    AddRow("double string named", "double", R"("NaN")",
           "error: expected a number, got a string that holds none");
    AddRow("double array", "double", "[1]", "error: expected a number, got an array");
    // Base64 comes in groups of four characters, and three without padding are not completed.
    AddRow("bytes short", "bytes", R"("AAE")", "error: the string is not valid base64");
    // The minus sign belongs to the URL variant of base64, which is not accepted.
    AddRow("bytes bad character", "bytes", R"("AA-=")", "error: the string is not valid base64");
    AddRow("bytes inner padding", "bytes", R"("AA=A")", "error: the string is not valid base64");
    AddRow("bytes white space", "bytes", R"("AA AA")", "error: the string is not valid base64");
    AddRow("bytes number", "bytes", "12", "error: expected a base64 string, got an integer");
    AddRow("date month 13", "date", R"("2024-13-01T00:00:00Z")",
           "error: expected an ISO 8601 date-time, got another string");
    AddRow("date hour 24", "date", R"("2024-01-01T24:00:00Z")",
           "error: expected an ISO 8601 date-time, got another string");
    AddRow("date space separator", "date", R"("2024-01-01 10:00:00Z")",
           "error: expected an ISO 8601 date-time, got another string");
    // Offsets have a bound of their own: +09:00 passes in the other table, +15:00 does not.
    AddRow("date offset too large", "date", R"("2024-01-01T10:00:00+15:00")",
           "error: expected an ISO 8601 date-time, got another string");
    // The local time is in year one, but in UTC it is 23:00 on the day before and falls out of
    // range.
    AddRow("date before year one", "date", R"("0001-01-01T00:00:00+01:00")",
           "error: expected an ISO 8601 date-time, got another string");
    AddRow("date trailing text", "date", R"("2024-01-01T10:00:00Zx")",
           "error: expected an ISO 8601 date-time, got another string");
    AddRow("date null", "date", "null", "error: expected a date-time string, got null");
    AddRow("text number", "text", "5", "error: expected a string, got an integer");
    AddRow("kind unknown name", "kind", R"("Other")",
           "error: expected a member name or a number, got an unknown name");
    AddRow("kind fraction", "kind", "1.5",
           "error: expected an integer, got a number with a fraction or exponent");
    AddRow("text array object", "textArray", "{}", "error: expected an array, got an object");
    // The path counts from zero, so $[1] is the second element. A failure at the top level has no
    // path.
    AddRow("text array element", "textArray", R"(["a",1])",
           "error: expected a string, got an integer at $[1]");
    AddRow("int map array", "intMap", "[]", "error: expected an object, got an array");
    AddRow("int map value", "intMap", R"({"a":true})",
           "error: expected an integer, got a boolean at $.a");
    // Path steps are joined from the outside in: element 0 of the list, then its member id.
    AddRow("record in list", "pairs", R"([{"id":1}])",
           "error: expected a string, got an integer at $[0].id");
    // From here on the text itself fails to parse, and the rows give only the fixed start of the
    // message.
    AddRow("truncated", "int", "[", "error: not valid JSON: ");
    AddRow("trailing comma", "textArray", R"(["a",])", "error: not valid JSON: ");
    AddRow("two documents", "int", "1 2", "error: not valid JSON: ");
    // Empty input is a parse failure, not a null or a zero.
    AddRow("empty input", "int", "", "error: not valid JSON: ");
    // A double ends near 1.8e308, and a larger number is refused while parsing. An int that is too
    // large is valid JSON and gets the out-of-range message instead.
    AddRow("beyond double range", "double", "1e400", "error: not valid JSON: ");
    AddRow("invalid UTF-8", "text", "\"\xC3\x28\"", "error: not valid JSON: ");
}

// The pure rules of the update checker: versions, the release document, download addresses, and
// the compiled-in site (this test program's build uses the host "updates.korlune.test").

#include "platform/SafeJson.h"
#include "UpdateTestSupport.h"
#include "updates/Checker.h"
#include "updates/ReleaseRules.h"
#include "updates/Site.h"

#include <gtest/gtest.h>

using korluneupdates::Checker;
using orvextest::ReleaseFields;
using orvextest::testRoot;

namespace
{
// Stands for a program of the given version reading the document. The byte length is passed along,
// so the text does not depend on a terminator.
Checker::State parse (const std::string& body, const juce::String& version = "0.6.3")
{
    return korluneupdates::parseReleaseInfo (juce::String::fromUTF8 (body.data(), static_cast<int> (body.size())),
                                             version, testRoot);
}

// The version goes in as raw JSON: a caller that wants a string must bring its own quotes, while
// 0.7 without them is a number.
ReleaseFields withVersion (const std::string& version)
{
    ReleaseFields fields;
    fields.version = version;
    return fields;
}
} // namespace

TEST (ParseVersion, AcceptsThreeNumbersOfOneToSixDigits)
{
    // Leading zeros do not count, so 020 is 20, and six nines is the largest part that fits.
    const auto v = korluneupdates::parseVersion ("1.020.999999");
    ASSERT_TRUE (v.valid);
    EXPECT_EQ (v.parts[0], 1);
    EXPECT_EQ (v.parts[1], 20);
    EXPECT_EQ (v.parts[2], 999999);
}

TEST (ParseVersion, RejectsEveryMalformedShape)
{
    // Covers a wrong number of parts, empty parts, a seventh digit, letters, signs, spaces, a line
    // break and a full-width digit, which is not an ASCII one.
    for (const char* text : { "", "0.6", "0.6.3.1", ".6.4", "0.6.", "0..3", "0.6.1234567", "v0.6.3", "0.6.3b", "0.6.3 ",
                              " 0.6.3", "0.-6.3", "0.+6.3", "0.6.3\n", "a.b.c", "..", "0,6,3", "１.2.3" })
        EXPECT_FALSE (korluneupdates::parseVersion (juce::String::fromUTF8 (text)).valid) << '"' << text << '"';
}

TEST (ReleaseInfo, ComparesPartsAsNumbers)
{
    struct Case
    {
        const char* published;
        Checker::Status status;
    };

    // The own version is 0.6.3. 0.6.10 is newer since 10 is above 3, though plain text order would
    // put it first; 0.5.99 is older since 5 against 6 decides before 99 is looked at.
    for (const auto& c : { Case { "0.6.4", Checker::updateAvailable }, Case { "0.7.0", Checker::updateAvailable },
                           Case { "1.0.0", Checker::updateAvailable }, Case { "0.6.10", Checker::updateAvailable },
                           Case { "000.006.004", Checker::updateAvailable }, Case { "0.6.3", Checker::upToDate },
                           Case { "0.5.99", Checker::upToDate }, Case { "0.6.2", Checker::upToDate },
                           Case { "0.06.003", Checker::upToDate } })
    {
        // Quotes are added here so the document holds a string.
        const auto state = parse (withVersion (std::string ("\"") + c.published + "\"").text());
        EXPECT_EQ (state.status, c.status) << c.published;
        EXPECT_EQ (state.latestVersion, juce::String (c.published)) << "the version is kept as published";
        // Parsing returns a plain result with the counter at zero; counting changes is left to the
        // checker.
        EXPECT_EQ (state.changeCounter, 0);

        // The address is taken from its own field, so it names 0.7.0 even when the published
        // version is 0.6.4. Without an update no address is handed out.
        if (c.status == Checker::updateAvailable)
            EXPECT_EQ (state.downloadUrl, juce::String ("https://updates.korlune.test/downloads/orvex-0.7.0.zip"));
        else
            EXPECT_TRUE (state.downloadUrl.isEmpty());
    }
}

TEST (ReleaseInfo, MalformedVersionsFail)
{
    // The quoted entries are strings of a bad shape; the last four are a fraction, an integer,
    // null and an array, none of which may be turned into a version.
    for (const char* version : { "\"0.6\"", "\"0.6.3.1\"", "\".6.4\"", "\"0.6.1234567\"", "\"v0.7.0\"",
                                 "\"0.7.0-beta\"", "0.7", "1", "null", "[0,7,0]" })
    {
        const auto state = parse (withVersion (version).text());
        EXPECT_EQ (state.status, Checker::failed) << version;
        EXPECT_TRUE (state.latestVersion.isEmpty());
        EXPECT_TRUE (state.downloadUrl.isEmpty());
    }

    // The document is good here, so only the two-part own version can cause the failure.
    EXPECT_EQ (parse (ReleaseFields().text(), "0.6").status, Checker::failed) << "the own version must be valid too";
}

TEST (ReleaseInfo, FieldRules)
{
    // A failed result must carry neither version nor address, so a caller cannot pick up half of a
    // rejected release.
    const auto expectFailed = [] (const ReleaseFields& fields, const char* what)
    {
        const auto state = parse (fields.text());
        EXPECT_EQ (state.status, Checker::failed) << what;
        EXPECT_TRUE (state.latestVersion.isEmpty()) << what;
        EXPECT_TRUE (state.downloadUrl.isEmpty()) << what;
    };

    // The unchanged document is accepted, so each failure below comes from the one field altered.
    // This has to hold first, or the rest proves nothing.
    ASSERT_EQ (parse (ReleaseFields().text()).status, Checker::updateAvailable);

    // Only a real JSON true counts, not the text or the number 1. The empty entry makes text()
    // leave the key out, here and in the loops below.
    for (const char* ready : { "\"true\"", "1", "false", "null", "" })
    {
        ReleaseFields f;
        f.ready = ready;
        expectFailed (f, ready);
    }

    // The name must match exactly: a capital letter or one trailing space is enough to fail.
    for (const char* product : { "\"Bexil_Orvex\"", "\"bexil_orvex \"", "\"other\"", "" })
    {
        ReleaseFields f;
        f.product = product;
        expectFailed (f, product);
    }

    for (const char* channel : { "\"Stable\"", "\"beta\"", "" })
    {
        ReleaseFields f;
        f.channel = channel;
        expectFailed (f, channel);
    }

    // A module takes only its own platform's release.
#if JUCE_WINDOWS
    EXPECT_EQ (korluneupdates::releasePlatform(), juce::String ("windows-x64"));
    const char* otherPlatform = "\"linux-x64\"";
#else
    EXPECT_EQ (korluneupdates::releasePlatform(), juce::String ("linux-x64"));
    // The document's default platform is that of the running build, so the refused one has to be
    // chosen per build.
    const char* otherPlatform = "\"windows-x64\"";
#endif

    // The quoted empty string is a present but empty value, while the last entry is a missing key.
    for (const char* platform : { otherPlatform, "\"Linux-X64\"", "\"\"", "" })
    {
        ReleaseFields f;
        f.platform = platform;
        expectFailed (f, platform);
    }

    // A good address wrapped in an array is refused as well: the value itself must be a string.
    for (const char* url : { "42", "null", "[\"https://updates.korlune.test/downloads/a.zip\"]", "" })
    {
        ReleaseFields f;
        f.url = url;
        expectFailed (f, url);
    }

    {
        // The host and folder are right, but a file one folder deeper is not accepted.
        ReleaseFields f;
        f.url = "\"https://updates.korlune.test/downloads/a/b.zip\"";
        expectFailed (f, "disallowed address");
    }

    // Values compared as text are converted the framework's way; other keys are ignored.
    const auto extra = ReleaseFields().text();
    // Dropping the last character removes the closing brace, so another key can be appended before
    // the object is closed again.
    EXPECT_EQ (parse (extra.substr (0, extra.size() - 1) + ",\"notes\":{\"a\":[1,2]}}").status,
               Checker::updateAvailable);
}

TEST (ReleaseInfo, BadDocumentsFail)
{
    // The outermost value must be an object, so even a good document inside an array fails. The
    // cut at 40 bytes falls inside the third key.
    for (const std::string& body : { std::string(), std::string ("not json"), std::string ("[]"),
                                     std::string ("[") + ReleaseFields().text() + "]", std::string ("\"text\""),
                                     std::string ("42"), std::string ("null"), ReleaseFields().text().substr (0, 40) })
        EXPECT_EQ (parse (body).status, Checker::failed) << body;
}

TEST (ReleaseInfo, SizeLimitIsInUtf8Bytes)
{
    const auto base = ReleaseFields().text();
    // Filler goes in right after the opening brace, where spaces are legal JSON, and stops before
    // the total would be passed. One-byte filler therefore reaches the total exactly.
    const auto padded = [&base] (std::size_t total, const std::string& filler)
    {
        std::string body = base;
        while (body.size() + filler.size() <= total)
            body.insert (1, filler);
        return body;
    };

    // The limit is inclusive: 8192 bytes pass, and one more space in front makes 8193 and fails.
    const auto exact = padded (8192, " ");
    ASSERT_EQ (exact.size(), 8192u);
    EXPECT_EQ (parse (exact).status, Checker::updateAvailable);
    EXPECT_EQ (parse (" " + exact).status, Checker::failed);

    // Two-byte characters count twice.
    std::string wide = base.substr (0, base.size() - 1) + ",\"pad\":\"";
    // Two bytes are kept for the next character and two for the closing quote and brace.
    while (wide.size() + 2 + 2 <= 8192)
        wide += "\xc3\xa9";
    // If one byte is still free, a two-byte character cannot fill it, so a single letter does.
    if (wide.size() + 2 < 8192)
        wide += "x";
    wide += "\"}";
    ASSERT_EQ (wide.size(), 8192u);
    EXPECT_EQ (parse (wide).status, Checker::updateAvailable);
    // One more two-byte character makes 8194 bytes. Counted in characters the text is far below
    // 8192, so a character count would let it through.
    EXPECT_EQ (parse (wide.substr (0, wide.size() - 2) + "\xc3\xa9\"}").status, Checker::failed);
}

TEST (ReleaseInfo, DeepNestingFailsWithoutParsing)
{
    // None of these is over 8192 bytes, so the size limit does not explain the failure. The second
    // is balanced, so a missing bracket does not either.
    EXPECT_EQ (parse (std::string (8192, '[')).status, Checker::failed);
    EXPECT_EQ (parse (std::string (4096, '[') + std::string (4096, ']')).status, Checker::failed);
    EXPECT_EQ (parse (std::string (4096, '{')).status, Checker::failed);

    // Brackets inside strings are text, not nesting.
    const auto base = ReleaseFields().text();
    // The escaped quote does not end the string, so the bracket after it is still text.
    EXPECT_EQ (parse (base.substr (0, base.size() - 1) + ",\"notes\":\"" + std::string (200, '[') + "\\\"[\"}").status,
               Checker::updateAvailable);

    // The second argument is the deepest nesting allowed: three levels pass with 3, four do not.
    EXPECT_TRUE (korlune::isSafeJsonText ("[[[]]]", 3));
    EXPECT_FALSE (korlune::isSafeJsonText ("[[[[]]]]", 3));
    EXPECT_TRUE (korlune::isSafeJsonText ("[\"[[[[\"]", 1));

    // A number too long for the framework's 64-bit accumulator is a failed check, not overflow.
    EXPECT_EQ (parse (base.substr (0, base.size() - 1) + ",\"size\":" + std::string (40, '9') + "}").status,
               Checker::failed);
    // The same forty digits are harmless inside a string, since they are never read as a number.
    EXPECT_TRUE (korlune::isSafeJsonText ("[\"" + juce::String::repeatedString ("9", 40) + "\"]", 1));
}

TEST (ReleaseInfo, SingleQuotedStringsAndExponentsCannotSlipPastTheGuard)
{
    // The framework's reader takes '...' as a string too: a double quote inside one opens nothing.
    const juce::String deep =
        "['\"'," + juce::String::repeatedString ("[", 4000) + juce::String::repeatedString ("]", 4001);
    // A guard that knew only double quotes would take everything after the first one as text and
    // count a single level, while the reader would go 4001 deep.
    EXPECT_FALSE (korlune::isSafeJsonText (deep, 64));
    // The same trick hides a long number instead of brackets.
    EXPECT_FALSE (korlune::isSafeJsonText ("['\"', " + juce::String::repeatedString ("9", 40) + "]", 64));
    EXPECT_TRUE (korlune::isSafeJsonText ("['[[[[\"\\'']", 1)) << "brackets and quotes inside '...' are text";

    // Exponents are read into 32 bits: nine digits fit, ten may not.
    EXPECT_TRUE (korlune::isSafeJsonText ("[1e999999999, 2.5E-000000001, 3e+12]", 1));
    // The count of digits decides, not the value: the last number is zero but has ten exponent
    // digits. The second lies one below the smallest 32-bit integer.
    for (const char* number : { "1e9999999999", "1E-2147483649", "1.5e+99999999999", "-0e0000000000" })
        EXPECT_FALSE (korlune::isSafeJsonText (juce::String ("[") + number + "]", 1)) << number;
    // The letter e in true, false or a string is no exponent mark, and an eleven-digit integer has
    // none.
    EXPECT_TRUE (korlune::isSafeJsonText ("[true, false, \"e1234567890\", 12345678901]", 1))
        << "only digits after an exponent mark are limited";

    const auto base = ReleaseFields().text();
    const auto withExtra = [&base] (const std::string& extra)
    { return base.substr (0, base.size() - 1) + "," + extra + "}"; };
    EXPECT_EQ (parse (withExtra ("\"notes\":'it''s'")).status, Checker::failed) << "not a document the reader takes";
    EXPECT_EQ (parse (withExtra ("\"notes\":['\"', " + std::string (40, '9') + "]")).status, Checker::failed);
    EXPECT_EQ (parse (withExtra ("\"size\":1e99999999999")).status, Checker::failed);
    // Single-quoted text as such is accepted: the quote and bracket in it are skipped and the
    // short exponent is fine. The failures above are thus not caused by the quoting style.
    EXPECT_EQ (parse (withExtra ("\"notes\":['\"[', 1e5]")).status, Checker::updateAvailable);
}

TEST (DownloadUrl, AllowedOnlyUnderTheSiteDownloads)
{
    const juce::String prefix = "https://updates.korlune.test/downloads/";
    const auto allowed = [] (const juce::String& url) { return korluneupdates::isAllowedDownloadUrl (url, testRoot); };

    EXPECT_TRUE (allowed (prefix + "KorluneOrvex-0.7.0_win.zip"));
    // The part before the extension may be empty.
    EXPECT_TRUE (allowed (prefix + ".zip")) << "a file part of just .zip";

    // The prefix has 39 characters and the extension 4, so a length of 512 takes 469 letters
    // between them.
    const auto ofLength = [&prefix] (int length)
    { return prefix + juce::String::repeatedString ("a", length - prefix.length() - 4) + ".zip"; };
    EXPECT_EQ (ofLength (512).length(), 512);
    EXPECT_TRUE (allowed (ofLength (512)));
    EXPECT_FALSE (allowed (ofLength (513)));

    // The extension must be lower case and come last. Slashes, queries, fragments, percent
    // escapes, white space, backslashes and double dots are refused, and so are plus, tilde, colon
    // and at sign.
    for (const char* rest :
         { "",         "a.ZIP",    "a.Zip",   "a.zip.exe", "a/b.zip",  "a?.zip",   "a.zip?x=1", "a#.zip",
           "a.zip#x",  "a%2e.zip", "a b.zip", "a\tb.zip",  "a\rb.zip", "a\nb.zip", "a\\b.zip",  "..zip",
           "a..b.zip", "../a.zip", "a+b.zip", "a~b.zip",   "a:b.zip",  "a@b.zip" })
        EXPECT_FALSE (allowed (prefix + rest)) << rest;

    EXPECT_FALSE (allowed (juce::String::fromUTF8 ("https://updates.korlune.test/downloads/\xc3\xa9.zip")));

    // The comparison is exact from the first character. Because the root ends in a slash, a host
    // that merely begins with the right name does not match, nor does one with a port or a user
    // part.
    for (const char* url :
         { "http://updates.korlune.test/downloads/a.zip", "HTTPS://updates.korlune.test/downloads/a.zip",
           "https://Updates.korlune.test/downloads/a.zip", "https://updates.korlune.test.evil/downloads/a.zip",
           "https://updates.korlune.testx/downloads/a.zip", "https://updates.korlune.test:443/downloads/a.zip",
           "https://updates.korlune.test@evil.example/downloads/a.zip", "https://evil.example/downloads/a.zip",
           "https://updates.korlune.test/Downloads/a.zip", "https://updates.korlune.test/downloads",
           "https://updates.korlune.test/a.zip", " https://updates.korlune.test/downloads/a.zip",
           "https://updates.korlune.test/downloads/a.zip " })
        EXPECT_FALSE (allowed (url)) << url;

    // With an empty root even a well-formed address is refused.
    EXPECT_FALSE (korluneupdates::isAllowedDownloadUrl (prefix + "a.zip", {})) << "no site, no address";
}

TEST (Site, AddressesComeFromTheCompiledHost)
{
    namespace site = korluneupdates::site;
    // The scheme and paths below are built around this host; the root keeps its trailing slash,
    // which the download rule relies on.
    EXPECT_EQ (site::host(), juce::String ("updates.korlune.test"));
    EXPECT_EQ (site::root(), testRoot);
    EXPECT_EQ (site::homePage(), juce::String ("https://updates.korlune.test/"));
    EXPECT_EQ (site::purchasePage(), juce::String ("https://updates.korlune.test/#purchase"));
    EXPECT_EQ (site::feedUrl(), juce::String ("https://updates.korlune.test/downloads/bexil-orvex-release.json"));
    EXPECT_EQ (site::downloadPrefix(), juce::String ("https://updates.korlune.test/downloads/"));

    const auto product = Checker::Settings::product();
    EXPECT_EQ (product.siteRoot, testRoot);
    EXPECT_EQ (product.connectionTimeoutMs, 3000);
    EXPECT_EQ (product.readDeadlineMs, 5000);

    // Without a root argument both functions use the compiled site, so they must agree with the
    // calls above that pass it.
    EXPECT_TRUE (korluneupdates::isAllowedDownloadUrl ("https://updates.korlune.test/downloads/a.zip"));
    EXPECT_EQ (korluneupdates::parseReleaseInfo (ReleaseFields().text(), "0.6.3").status, Checker::updateAvailable);
}

TEST (Site, OpensOnlyDownloadsAndTheTwoLinks)
{
    std::vector<juce::String> opened;
    // Takes the browser's place and reports success each time, so a false result below means the
    // address was refused before any launch.
    const korluneupdates::BrowserLauncher record = [&opened] (const juce::String& url)
    {
        opened.push_back (url);
        return true;
    };

    EXPECT_TRUE (korluneupdates::openInBrowser ("https://updates.korlune.test/", record));
    EXPECT_TRUE (korluneupdates::openInBrowser ("https://updates.korlune.test/#purchase", record));
    EXPECT_TRUE (korluneupdates::openInBrowser ("https://updates.korlune.test/downloads/a.zip", record));

    // Near misses: the root without its slash, another fragment, another page and another file
    // type.
    for (const char* url : { "", "https://updates.korlune.test", "https://updates.korlune.test/#other",
                             "https://updates.korlune.test/index.html", "https://evil.example/", "file:///etc/passwd",
                             "https://updates.korlune.test/downloads/a.exe" })
        EXPECT_FALSE (korluneupdates::openInBrowser (url, record)) << url;

    // Three entries show that no refused address reached the launcher. It is an ASSERT because the
    // next line indexes the third.
    ASSERT_EQ (opened.size(), 3u);
    EXPECT_EQ (opened[2], juce::String ("https://updates.korlune.test/downloads/a.zip"));
}

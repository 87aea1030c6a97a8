// Libraries opened at run time: the first name that loads wins, and what is missing is named.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dynlib/shared_library.h"

using platform::SharedLibrary;

namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndBindsItsFunctions) {
    std::string error;
    // The first name cannot be loaded, so the search has to go on to the second.
    auto lib = SharedLibrary::open({"libm-missing.so.1", "libm.so.6"}, error);
    ASSERT_TRUE(lib) << error;
    EXPECT_EQ(lib->name(), "libm.so.6");
    // The pointer's type has to match the real function, since a C symbol carries no signature to
    // check it against.
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(lib->bind(cosine, "cos", error)) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    void (*none)() = nullptr;
    EXPECT_FALSE(lib->bind(none, "no_such_function_here", error));
    EXPECT_EQ(error, "library libm.so.6 has no function no_such_function_here (too old a version?)");
}

TEST(SharedLibrary, NamesEveryLibraryTriedWhenNoneLoads) {
    std::string error;
    EXPECT_FALSE(SharedLibrary::open({"libgone-a.so.1", "libgone-b.so.2"}, error));
    // rfind with position 0 matches only at the start: the message opens with the first name
    // tried, and the second comes later.
    EXPECT_EQ(error.rfind("library libgone-a.so.1 cannot be loaded (", 0), 0u) << error;
    EXPECT_NE(error.find("libgone-b.so.2"), std::string::npos) << error;
}

struct Api {
    double (*sqrt)(double) = nullptr;
};
// Counts how often a table is really filled; two loads of the same list below leave it at 1.
int binds = 0;
bool bindApi(const SharedLibrary& lib, Api& api, std::string& error) {
    ++binds;
    return lib.bind(api.sqrt, "sqrt", error);
}

TEST(SharedLibrary, ATableIsLoadedOncePerListOfNamesAndAFailureIsKept) {
    std::string error;
    const Api* a = platform::loadLibraryOnce<Api>({"libm.so.6"}, &bindApi, error);
    const Api* b = platform::loadLibraryOnce<Api>({"libm.so.6"}, &bindApi, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a, b);
    EXPECT_DOUBLE_EQ(a->sqrt(9.0), 3.0);
    EXPECT_EQ(binds, 1);

    std::string first, again;
    // Another list of names than the one above, so it is tried for itself and does not get the
    // table already kept.
    EXPECT_FALSE((platform::loadLibraryOnce<Api>({"libgone-c.so"}, &bindApi, first)));
    EXPECT_FALSE((platform::loadLibraryOnce<Api>({"libgone-c.so"}, &bindApi, again)));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again) << "the same error, without trying again";
}

}  // namespace

#include "core/properties/TypedValue.h"

#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <gtest/gtest.h>

TEST(TypedValueTest, EqualityFollowsTheFirstValuesType) {
    const cVector3 a{1, 2, 3};
    const cVector3 b{1, 2, 3};
    const cVector3 c{1, 2, 4};
    cMatrix4 m;
    cMatrix4 n;
    n.m[3][3] = 2;
    struct cCase {
        cTypedValue left;
        cTypedValue right;
        bool equal;
    };
    const cCase cases[] = {
        {cTypedValue::Text("Speed"), cTypedValue::Text("sPEED"), true},
        {cTypedValue::Text("Speed"), cTypedValue::Text("Sped"), false},
        {cTypedValue::Text(nullptr), cTypedValue::Text(""), false},
        {cTypedValue::Float(0.5f), cTypedValue::Float(0.5f), true},
        {cTypedValue::Int(3), cTypedValue::Int(4), false},
        {cTypedValue::IntAsText(7), cTypedValue::IntAsText(7), true},
        {cTypedValue::Bool(true), cTypedValue::Bool(true), true},
        {cTypedValue::Pointer(kTypeVector3, &a), cTypedValue::Pointer(kTypeVector3, &b), true},
        {cTypedValue::Pointer(kTypeVector3, &a), cTypedValue::Pointer(kTypeVector3, &c), false},
        {cTypedValue::Pointer(kTypeVector2, &a), cTypedValue::Pointer(kTypeVector2, &c), true},
        {cTypedValue::Pointer(kTypeMatrix4, &m), cTypedValue::Pointer(kTypeMatrix4, &n), false},
        {cTypedValue(), cTypedValue::Int(1), true},
        {cTypedValue::Pointer(42, &a), cTypedValue::Pointer(42, &a), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].left.Equals(cases[i].right), cases[i].equal) << i;
}

TEST(TypedValueTest, AssignWritesTheVariableOfEachType) {
    cString text("old");
    cTypedRef::String(&text).Assign(cTypedValue::Text("new"));
    EXPECT_STREQ(text.CStr(), "new");
    cTypedRef::String(&text).Assign(cTypedValue::Text(nullptr));
    EXPECT_EQ(text.Length(), 0);

    int32_t number = 0;
    cTypedRef::IntAsText(&number).Assign(cTypedValue::IntAsText(42));
    EXPECT_EQ(number, 42);
    bool flag = false;
    cTypedRef::Bool(&flag).Assign(cTypedValue::Bool(true));
    EXPECT_TRUE(flag);

    const cVector4 source{1, 2, 3, 4};
    cVector4 target;
    cTypedRef::Vector4(&target).Assign(cTypedValue::Pointer(kTypeVector4, &source));
    EXPECT_EQ(target, source);
    cMatrix4 from;
    from.m[2][1] = 9;
    cMatrix4 to;
    cTypedRef::Matrix4(&to).Assign(cTypedValue::Pointer(kTypeMatrix4, &from));
    EXPECT_EQ(to.m[2][1], 9.0f);
    cTypedRef::Matrix4(&to).Assign(cTypedValue::Pointer(kTypeMatrix4, nullptr));
    EXPECT_EQ(to.m[2][1], 9.0f) << "a null source changes nothing";
    float f = 1;
    cTypedRef(kTypeNone, &f).Assign(cTypedValue::Float(5));
    EXPECT_EQ(f, 1.0f);
}

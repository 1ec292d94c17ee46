#include "core/text/TextTable.h"
#include "files/FileArchive.h"
#include "files/FileRef.h"
#include "files/FileSystemX86.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTable, GrowsOnAccess) {
    cTextTable table;
    EXPECT_EQ(table.RowOrEmpty(0).Count(), 0);
    EXPECT_EQ(table.RowCount(), 0);

    cStringArray& third = table.Row(2);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(&third, &table.Row(2));

    third.Add(cString("Name"));
    cString& cell = cTextTable::Cell(third, 3);
    EXPECT_EQ(third.Count(), 4);
    EXPECT_EQ(cell.Length(), 0);
    cell.AssignText("RefCounter");
    EXPECT_STREQ(cTextTable::CellOrEmpty(table.RowOrEmpty(2), 3).CStr(), "RefCounter");
    EXPECT_STREQ(cTextTable::CellOrEmpty(third, 9).CStr(), "");
    EXPECT_EQ(third.Count(), 4);
    EXPECT_EQ(table.RowOrEmpty(7).Count(), 0);
    EXPECT_EQ(table.RowCount(), 3);
}

TEST(TextTable, AppendRowDoublesTheCapacity) {
    cTextTable table;
    cStringArray row;
    row.Add(cString("a"));
    int32_t capacities[6] = {};
    for (int32_t i = 0; i < 6; ++i) {
        table.AppendRow(row);
        capacities[i] = table.Capacity();
    }
    const int32_t expected[6] = {1, 2, 4, 4, 8, 8};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(capacities[i], expected[i]);
    table.AppendRow(table.Row(0)); // a row of the table itself survives the growth
    EXPECT_STREQ(table.RowOrEmpty(6)[0].CStr(), "a");
}

TEST(TextTable, WriteFileWritesCommaSeparatedRows) {
    cTextTable table;
    cStringArray& header = table.Row(0);
    for (const char* name : {"Name", "Size", "RefCounter"})
        header.Add(cString(name));
    cTextTable::Cell(table.Row(2), 1).AssignText("a,\"b\"");
    cTextTable::Cell(table.Row(2), 0).AssignText("mesh");

    EXPECT_FALSE(table.Write(nullptr)); // no file opened: nothing is written

    cTempFolder folder;
    cFileSystemX86 fileSystem;
    ASSERT_NE(fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1), nullptr);
    {
        cFileRef file("ResourceDump_1.csv", cFileArchive::kModeWrite);
        ASSERT_TRUE(table.Write(file.Get()));
    }
    EXPECT_EQ(folder.Read("resourcedump_1.csv"), "Name,Size,RefCounter\n\nmesh,\"a,\"\"b\"\"\"\n");
}

} // namespace

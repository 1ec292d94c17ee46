#pragma once
// Developer dumps of the strategic AI's values as plain text: the vehicle value table of listed
// classes, of classes selected by type against each other, one AI group against another, and a
// trial attack-group composition. Each takes a short selector text; the file dumps create (or
// replace) their file in the current folder.
#include <cstdint>
#include <string>
#include <vector>

// "12, 14-2, 30": class indices, each with an optional equipment index after a hyphen (0 when
// absent). Invalid items add a line to messages and are left out.
void ParseClassEquipmentList(const std::string& selector, std::vector<int32_t>& classes,
                             std::vector<int32_t>& equipments, std::string& messages);
// "12, 14, 30": class indices; each valid one with its class's "DefaultEquipment".
void ParseClassList(const std::string& selector, std::vector<int32_t>& classes, std::vector<int32_t>& equipments,
                    std::string& messages);

// The texts of the dumps (the file dumps write these).
std::string VehicleVsTableText(const std::string& selector);
// The text: "attackers targets [all]"; each of the two is a class index or a unit type name (every class of
// the type in the scene, or in the whole table with "all").
std::string VehicleVsTableToText(const std::string& selector);
std::string VehicleVsTableFromText(const std::string& selector);

// "aiVStable.txt".
void DumpVehicleVsTable(const std::string& selector);
// "aiVStable_<attackers>_to_<targets>.txt" and "aiVStable_<attackers>_from_<targets>.txt".
void DumpVehicleVsTableTo(const std::string& selector);
void DumpVehicleVsTableFrom(const std::string& selector);
// "aiGroupsTargetValue.txt" with the value text of the first AI group (by id) against the second;
// no file when either is not found.
void DumpAiGroupsTargetValue(const std::string& selector);
// selector: "attacker classes; target classes; resource limit[; over-weigh factor]". The report of a
// composition from the attacker classes against the targets.
std::string TestComposeAttackGroup(const std::string& selector);
// The name a dump's file may carry for a selector text: letters, digits, '_' and '-' only.
std::string DumpFileNamePart(const std::string& text);

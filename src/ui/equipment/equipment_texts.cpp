/*
 * Holds the fixed captions and messages, in English and Chinese, for the search window and for the
 * add and property dialogs, as structs built with designated initializers. Only the three
 * TBilingual tables at the end are visible outside this file; code that shows a text picks the
 * entry for the current language with Pick. The strings are UTF-8 bytes that the dialogs convert
 * with QString::fromUtf8, and each %1 is filled with QString::arg.
 */
#include "ui/equipment/equipment_texts.h"

namespace pellor {

namespace {

// Designated initializers must follow the member order of SearchWindowTexts; a member left out
// would be a null pointer.
const SearchWindowTexts kSearchChinese{
    .Caption = "设备搜索",
    .SearchGroup = "搜索网络上的设备",
    .RangeGroup = "搜索地址范围",
    .From = "从",
    .To = "到",
    .Search = "搜索",
    .Stop = "停止",
    .Completed = "搜索完毕!",
    .SearchedGroup = "已搜索到",
    .ExistGroup = "已有地址",
    .NameEdit = "编辑新设备名称",
    .AddrHeading = "地址",
    .NameHeading = "设备名",
    .SelectOneHint = "只选择被选中项",
    .SelectAllHint = "全部选择",
    .Clear = "清除",
    .Append = "添加",
    .SaveNameByAddress = "以地址作为设备名",
    .Progress = "搜索进度",
    .CloseRefused = "请先停止搜索再关闭窗口!",
    .AlreadyListed = "系统已有该地址!",
    .AlreadyInGrid = "该地址你已添加到列表,无需再添加!",
    .MissingName = "请填写设备名后再添加",
    .NothingToAppend = "列表中没有可以添加的设备!",
    .BadAddress = "地址\"%1\"无效,地址必须是1到252之间的数字!",
    .ListFull = "设备列表已满,有%1台设备未添加!",
};

const SearchWindowTexts kSearchEnglish{
    .Caption = "Search Equipment",
    .SearchGroup = "Search Equipment on network",
    .RangeGroup = "Range of Searched Address ",
    .From = "From",
    .To = "To",
    .Search = "Search",
    .Stop = "Stop",
    .Completed = "Search Completed !",
    .SearchedGroup = "Searched:",
    .ExistGroup = "Existed",
    .NameEdit = "Name Edit",
    .AddrHeading = "Addr",
    .NameHeading = "Name",
    .SelectOneHint = "Select the chosen item only",
    .SelectAllHint = "Select all",
    .Clear = "Clear",
    .Append = "Append",
    .SaveNameByAddress = "Save name By address",
    .Progress = "Search progress",
    .CloseRefused = "Please stop search before close this forms !",
    .AlreadyListed = "This address is already exists !",
    .AlreadyInGrid = "You had appended this address to the list,not to append again",
    .MissingName = "Please set Equipment name for every Equipment in the list before append !",
    .NothingToAppend = "There are no equipment that can be appended",
    .BadAddress = "The address \"%1\" is not valid: it must be a number from 1 to 252 !",
    .ListFull = "The equipment list is full: %1 equipment were not appended !",
};

// Both add-dialog tables fill every field, including EmptyAddress and ListFull, which only the add
// dialog uses.
const EquipDialogTexts kNewChinese{
    .Caption = "添加要监控的设备",
    .NameLabel = "设备名:",
    .AddressLabel = "设备地址:",
    .Confirm = "添加",
    .Cancel = "取消",
    .EmptyName = "设备名不能为空",
    .EmptyAddress = "设备地址不能为空",
    .NameTooLong = "设备名过长",
    .ListFull = "设备列表已满,无法再添加设备!",
};

const EquipDialogTexts kNewEnglish{
    .Caption = "Append Equipment",
    .NameLabel = "Equipment Name:",
    .AddressLabel = "Equipment Address:",
    .Confirm = "Append",
    .Cancel = "Cancel",
    .EmptyName = "Equipment Name is empty !",
    .EmptyAddress = "Equipment Address is empty !",
    .NameTooLong = "Equipment name is too long !",
    .ListFull = "The equipment list is full: no more equipment can be appended !",
};

// The property tables leave EmptyAddress and ListFull as empty strings, as the header marks both
// for the add dialog only.
const EquipDialogTexts kPropertyChinese{
    .Caption = "设备属性",
    .NameLabel = "设备名:",
    .AddressLabel = "设备地址:",
    .Confirm = "确定",
    .Cancel = "取消",
    .EmptyName = "设备名不能为空",
    .EmptyAddress = "",
    .NameTooLong = "设备名过长",
    .ListFull = "",
};

const EquipDialogTexts kPropertyEnglish{
    .Caption = "Equipment Property",
    .NameLabel = "Equipment Name:",
    .AddressLabel = "Equipment Address:",
    .Confirm = "OK",
    .Cancel = "Cancel",
    .EmptyName = "Equipment name is empty !",
    .EmptyAddress = "",
    .NameTooLong = "Equipment name is too long !",
    .ListFull = "",
};

} // namespace

// Each TBilingual takes the English table first, then the Chinese one, in all three.
const TBilingual<SearchWindowTexts> kSearchTexts{kSearchEnglish, kSearchChinese};
const TBilingual<EquipDialogTexts> kNewEquipTexts{kNewEnglish, kNewChinese};
const TBilingual<EquipDialogTexts> kPropertyTexts{kPropertyEnglish, kPropertyChinese};

} // namespace pellor

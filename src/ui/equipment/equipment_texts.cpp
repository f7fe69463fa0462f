#include "ui/equipment/equipment_texts.h"

namespace pellor {

namespace {

const SearchWindowTexts kSearchChinese{
    .caption = "设备搜索",
    .searchGroup = "搜索网络上的设备",
    .rangeGroup = "搜索地址范围",
    .from = "从",
    .to = "到",
    .search = "搜索",
    .stop = "停止",
    .completed = "搜索完毕!",
    .searchedGroup = "已搜索到",
    .existGroup = "已有地址",
    .nameEdit = "编辑新设备名称",
    .addrHeading = "地址",
    .nameHeading = "设备名",
    .selectOneHint = "只选择被选中项",
    .selectAllHint = "全部选择",
    .clear = "清除",
    .append = "添加",
    .saveNameByAddress = "以地址作为设备名",
    .progress = "搜索进度",
    .closeRefused = "请先停止搜索再关闭窗口!",
    .alreadyListed = "系统已有该地址!",
    .alreadyInGrid = "该地址你已添加到列表,无需再添加!",
    .missingName = "请填写设备名后再添加",
    .nothingToAppend = "列表中没有可以添加的设备!",
    .badAddress = "地址\"%1\"无效,地址必须是1到252之间的数字!",
    .listFull = "设备列表已满,有%1台设备未添加!",
};

const SearchWindowTexts kSearchEnglish{
    .caption = "Search Equipment",
    .searchGroup = "Search Equipment on network",
    .rangeGroup = "Range of Searched Address ",
    .from = "From",
    .to = "To",
    .search = "Search",
    .stop = "Stop",
    .completed = "Search Completed !",
    .searchedGroup = "Searched:",
    .existGroup = "Existed",
    .nameEdit = "Name Edit",
    .addrHeading = "Addr",
    .nameHeading = "Name",
    .selectOneHint = "Select the chosen item only",
    .selectAllHint = "Select all",
    .clear = "Clear",
    .append = "Append",
    .saveNameByAddress = "Save name By address",
    .progress = "Search progress",
    .closeRefused = "Please stop search before close this forms !",
    .alreadyListed = "This address is already exists !",
    .alreadyInGrid = "You had appended this address to the list,not to append again",
    .missingName = "Please set Equipment name for every Equipment in the list before append !",
    .nothingToAppend = "There are no equipment that can be appended",
    .badAddress = "The address \"%1\" is not valid: it must be a number from 1 to 252 !",
    .listFull = "The equipment list is full: %1 equipment were not appended !",
};

const EquipDialogTexts kNewChinese{
    .caption = "添加要监控的设备",
    .nameLabel = "设备名:",
    .addressLabel = "设备地址:",
    .confirm = "添加",
    .cancel = "取消",
    .emptyName = "设备名不能为空",
    .emptyAddress = "设备地址不能为空",
    .nameTooLong = "设备名过长",
    .listFull = "设备列表已满,无法再添加设备!",
};

const EquipDialogTexts kNewEnglish{
    .caption = "Append Equipment",
    .nameLabel = "Equipment Name:",
    .addressLabel = "Equipment Address:",
    .confirm = "Append",
    .cancel = "Cancel",
    .emptyName = "Equipment Name is empty !",
    .emptyAddress = "Equipment Address is empty !",
    .nameTooLong = "Equipment name is too long !",
    .listFull = "The equipment list is full: no more equipment can be appended !",
};

const EquipDialogTexts kPropertyChinese{
    .caption = "设备属性",
    .nameLabel = "设备名:",
    .addressLabel = "设备地址:",
    .confirm = "确定",
    .cancel = "取消",
    .emptyName = "设备名不能为空",
    .emptyAddress = "",
    .nameTooLong = "设备名过长",
    .listFull = "",
};

const EquipDialogTexts kPropertyEnglish{
    .caption = "Equipment Property",
    .nameLabel = "Equipment Name:",
    .addressLabel = "Equipment Address:",
    .confirm = "OK",
    .cancel = "Cancel",
    .emptyName = "Equipment name is empty !",
    .emptyAddress = "",
    .nameTooLong = "Equipment name is too long !",
    .listFull = "",
};

} // namespace

const TBilingual<SearchWindowTexts> kSearchTexts{kSearchEnglish, kSearchChinese};
const TBilingual<EquipDialogTexts> kNewEquipTexts{kNewEnglish, kNewChinese};
const TBilingual<EquipDialogTexts> kPropertyTexts{kPropertyEnglish, kPropertyChinese};

} // namespace pellor

// List files: the "KX09" header and the word pair records, loaded into and saved from the store.
#pragma once

#include <string_view>

bool FileExists(std::string_view fileName);
void LoadList();
void SaveList();
void ReportFileNotFound();

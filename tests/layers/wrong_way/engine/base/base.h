#pragma once
// The bottom of the fixture: includes nothing of the tree.

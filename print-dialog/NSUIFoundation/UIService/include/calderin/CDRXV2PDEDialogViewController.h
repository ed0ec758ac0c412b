// Base of the controllers of dialog views.
#pragma once

#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2PDEDialogViewController : public CDRXV2PDEViewController { };
